#pragma once

#include "client/common/MetaTypes.h"

#include <QObject>
#include <QSet>
#include <QVector>

namespace qv::cloud::client {

/// One source of knowledge about what the user owns. Safe to call from any thread.
class OwnedProductsCheck : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual void setEnabled(bool enabled) = 0;
    /// Blocks until the source has answered.
    virtual void refresh() = 0;
    virtual void reset() = 0;
    [[nodiscard]] virtual bool refreshing() const = 0;

    /// Everything that is owned directly or as a member of a bundle.
    [[nodiscard]] virtual QSet<commons::UPID> ownedProducts() const = 0;
    /// The items as they were bought: bundles and single products alike.
    [[nodiscard]] virtual QVector<commons::UPID> ownedBundles() const = 0;

Q_SIGNALS:
    void refreshingChanged(bool refreshing);
    void finished();
};

} // namespace qv::cloud::client
