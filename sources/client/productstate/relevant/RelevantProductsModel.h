#pragma once

#include "libs/commons/UPID.h"

#include <QObject>
#include <QVector>

namespace qv::cloud::client {

/// A product that belongs in a list, and as what.
struct RelevantProduct
{
    commons::UPID upid;
    /// Whether its row shows the update rather than the full product.
    bool isUpdate = false;
    /// False from when a broken location was seen until it was seen fixed.
    bool isIntact = true;

    friend bool operator==(RelevantProduct const& left, RelevantProduct const& right)
    {
        return left.upid == right.upid;
    }
};

/// Says which products belong in the list of those not installed and in the list of updates. A product stays listed
/// until the next reset, so that its row can show how its installation ended. Safe to call from any thread.
class RelevantProductsModel : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    /// Both bring their list up to date first, and keep the order in which products joined it.
    virtual QVector<RelevantProduct> relevantProductsForNotInstalled() = 0;
    virtual QVector<RelevantProduct> relevantProductsForAvailableUpdates() = 0;

    /// Of the partners' libraries in `partnerProducts`, which no download lists, those that belong in the list of
    /// those not installed: one that is not installed, and one that was offered here while it was not, since the last
    /// reset, and has an installation on record. Keeps their order.
    virtual QVector<commons::UPID> relevantPartnerProducts(QVector<commons::UPID> const& partnerProducts) = 0;

public Q_SLOTS:
    virtual void reset() = 0;
};

} // namespace qv::cloud::client
