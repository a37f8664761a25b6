#include "client/productstate/installed/InstalledProductsModel.h"

namespace qv::cloud::client {

InstalledProductsList InstalledProductsModel::products() const
{
    QReadLocker const lock(&m_lock);
    return m_products;
}

std::optional<InstalledProduct> InstalledProductsModel::productWithUpid(commons::UPID const& upid) const
{
    QReadLocker const lock(&m_lock);
    auto const position = m_index.find(upid);
    if (position == m_index.end()) {
        return std::nullopt;
    }
    return m_products.at(*position);
}

void InstalledProductsModel::update(QVector<InstalledProductsScanProduct> const& rows)
{
    InstalledProductsList products;
    QHash<commons::UPID, int> index;
    for (auto const& row : rows) {
        if (row.name.isEmpty()) {
            continue;
        }
        index.insert(row.upid, products.size());
        products.append(row);
    }

    QWriteLocker lock(&m_lock);
    m_products = products;
    m_index = std::move(index);
    lock.unlock();

    Q_EMIT productsChanged(products);
}

} // namespace qv::cloud::client

#include "moc_InstalledProductsModel.cpp"
