#pragma once

#include "client/common/MetaTypes.h"
#include "client/productstate/products/Product.h"

#include <QHash>
#include <QObject>
#include <QReadWriteLock>

namespace qv::cloud::client {

class IEasyPAL;

/// The descriptions of every product that the application has heard of; none is ever removed. Safe to call from any
/// thread.
class ProductsModel final : public QObject
{
    Q_OBJECT

public:
    explicit ProductsModel(IEasyPAL& pal);

    /// In no particular order.
    [[nodiscard]] ProductsList products() const;

    /// Adds these products or refreshes their texts from the product library. One that it does not know is added too.
    void update(QVector<commons::UPID> const& upids);
    void updateResources(QVector<ProductResource> const& resources);

Q_SIGNALS:
    /// Both carry every product, and only follow a call that changed something.
    void productsChanged(qv::cloud::client::ProductsList products);
    void resourcesChanged(qv::cloud::client::ProductsList products);

private:
    /// Lets `change` edit the stored product or a new one, and tells whether the model differs. Needs the write lock.
    template <typename Change>
    bool edit(commons::UPID const& upid, Change change);

    IEasyPAL& m_pal;
    mutable QReadWriteLock m_lock;
    QHash<commons::UPID, Product> m_products;
};

/// Fills in the product library's texts for `upid`; the product stays as it is when the library has none.
void updateProductDataFromProductHints(Product& product, IEasyPAL& pal, commons::UPID const& upid);

/// The `upid` fields of these records, in their order.
template <typename Record>
[[nodiscard]] QVector<commons::UPID> transformToUpids(QVector<Record> const& records)
{
    QVector<commons::UPID> upids;
    upids.reserve(records.size());
    for (auto const& record : records) {
        upids.append(record.upid);
    }
    return upids;
}

} // namespace qv::cloud::client
