#include "client/productstate/owned/StaticOwnedProductsCheck.h"

#include "client/common/Conversions.h"
#include "client/common/LoggingCategories.h"

namespace qv::cloud::client {

QSet<commons::UPID> StaticOwnedProductsCheck::ownedProducts() const
{
    std::scoped_lock const lock(m_mutex);
    return m_products;
}

void StaticOwnedProductsCheck::setOwnedProducts(QSet<commons::UPID> const& products)
{
    for (auto const& upid : products) {
        qCDebug(lcOwnedProductsCheck) << "Static owned product" << toQString(upid);
    }

    {
        std::scoped_lock const lock(m_mutex);
        m_products = products;
    }
    Q_EMIT finished();
}

} // namespace qv::cloud::client
