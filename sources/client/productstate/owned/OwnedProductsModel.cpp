#include "client/productstate/owned/OwnedProductsModel.h"

#include "client/common/LoggingCategories.h"

namespace qv::cloud::client {

QSet<commons::UPID> OwnedProductsModel::ownedActualProducts() const
{
    std::scoped_lock const lock(m_productsMutex);
    return m_products;
}

void OwnedProductsModel::setOwnedActualProducts(QSet<commons::UPID> const& products)
{
    qCDebug(lcOwnedProductsCheck) << "Set owned products" << products.size();
    {
        std::scoped_lock const lock(m_productsMutex);
        if (m_products == products) {
            return;
        }
        m_products = products;
    }
    qCDebug(lcOwnedProductsCheck) << "  changed";
    Q_EMIT ownedActualProductsChanged(products);
}

QVector<commons::UPID> OwnedProductsModel::ownedBundles() const
{
    std::scoped_lock const lock(m_bundlesMutex);
    return m_bundles;
}

void OwnedProductsModel::setOwnedBundles(QVector<commons::UPID> const& bundles)
{
    {
        std::scoped_lock const lock(m_bundlesMutex);
        if (m_bundles == bundles) {
            return;
        }
        m_bundles = bundles;
    }
    Q_EMIT ownedBundlesChanged(bundles);
}

} // namespace qv::cloud::client

#include "moc_OwnedProductsModel.cpp"
