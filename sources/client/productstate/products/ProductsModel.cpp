/*
 * Keeps products in a hash by UPID and merges library texts and cloud resources into it through
 * one shared editing step. Both update methods edit the whole batch under the write lock, then
 * announce the full list once if at least one product differs. Products are handed out as copies,
 * so receivers hold no reference into the hash.
 */
#include "client/productstate/products/ProductsModel.h"

#include "client/common/LoggingCategories.h"
#include "client/productlibrary/IEasyPAL.h"

namespace qv::cloud::client {

void updateProductDataFromProductHints(Product& product, IEasyPAL& pal, commons::UPID const& upid)
{
    if (ProductInfo info; pal.getProductInfo(upid, info) == QV::PA::ERROR_NO_ERROR) {
        product.setInfo(info);
    } else {
        qCWarning(lcProductsModel) << "Failed to getProductInfo from PAL";
    }
}

ProductsModel::ProductsModel(IEasyPAL& pal)
    : m_pal(pal)
{
}

ProductsList ProductsModel::products() const
{
    QReadLocker const lock(&m_lock);
    return {m_products.cbegin(), m_products.cend()};
}

template <typename Change>
bool ProductsModel::edit(commons::UPID const& upid, Change change)
{
    auto const stored = m_products.constFind(upid);
    auto const isNew = stored == m_products.cend();
    // Editing a copy leaves the stored product intact for the comparison below. A new UPID counts
    // as a change even when the library knows nothing about it.
    auto product = isNew ? Product(upid) : *stored;
    change(product);
    if (!isNew && product == *stored) {
        return false;
    }

    m_products.insert(upid, product);
    return true;
}

void ProductsModel::update(QVector<commons::UPID> const& upids)
{
    auto changed = false;
    {
        QWriteLocker const lock(&m_lock);
        for (auto const& upid : upids) {
            changed |= edit(upid, [&](Product& product) { updateProductDataFromProductHints(product, m_pal, upid); });
        }
    }
    // The lock is released by now, since products() takes it for reading and it is not recursive.
    // A batch {A, A} with A new gives one signal, not two.
    if (changed) {
        Q_EMIT productsChanged(products());
    }
}

void ProductsModel::updateResources(QVector<ProductResource> const& resources)
{
    qCDebug(lcProductsModel) << "resources.count" << resources.count();

    auto changed = false;
    {
        QWriteLocker const lock(&m_lock);
        for (auto const& resource : resources) {
            changed |= edit(resource.upid, [&](Product& product) { product.setResources(resource); });
        }
    }
    if (changed) {
        Q_EMIT resourcesChanged(products());
    }
}

} // namespace qv::cloud::client

#include "moc_ProductsModel.cpp"
