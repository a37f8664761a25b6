#pragma once

#include "client/common/MetaTypes.h"

#include <QObject>
#include <QSet>
#include <QVector>

#include <mutex>

namespace qv::cloud::client {

/// What the user owns. Safe to use from any thread; signals only real changes.
class OwnedProductsModel final : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    /// Everything that is owned directly or as a member of a bundle.
    [[nodiscard]] QSet<commons::UPID> ownedActualProducts() const;
    void setOwnedActualProducts(QSet<commons::UPID> const& products);

    /// The items as they were bought: bundles and single products alike.
    [[nodiscard]] QVector<commons::UPID> ownedBundles() const;
    void setOwnedBundles(QVector<commons::UPID> const& bundles);

Q_SIGNALS:
    void ownedActualProductsChanged(QSet<qv::commons::UPID> const& products);
    void ownedBundlesChanged(QVector<qv::commons::UPID> const& bundles);

private:
    mutable std::mutex m_productsMutex;
    QSet<commons::UPID> m_products;
    mutable std::mutex m_bundlesMutex;
    QVector<commons::UPID> m_bundles;
};

} // namespace qv::cloud::client
