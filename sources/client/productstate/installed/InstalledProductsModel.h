#pragma once

#include "client/productstate/installed/InstalledProduct.h"

#include <QObject>
#include <QReadWriteLock>

#include <optional>

namespace qv::cloud::client {

/// The installed products, as of the last successful scan. Safe to use from any thread.
class InstalledProductsModel final : public QObject
{
    Q_OBJECT
    Q_PROPERTY(qv::cloud::client::InstalledProductsList m_products READ products NOTIFY productsChanged)

public:
    using QObject::QObject;

    /// In the order of the scan.
    [[nodiscard]] InstalledProductsList products() const;
    [[nodiscard]] std::optional<InstalledProduct> productWithUpid(commons::UPID const& upid) const;

    /// Replaces the list with the rows that have a name, and signals even if nothing changed.
    void update(QVector<InstalledProductsScanProduct> const& rows);

Q_SIGNALS:
    void productsChanged(qv::cloud::client::InstalledProductsList const& products);

private:
    mutable QReadWriteLock m_lock;
    InstalledProductsList m_products;
    QHash<commons::UPID, int> m_index;
};

} // namespace qv::cloud::client
