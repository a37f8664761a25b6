#pragma once

#include "client/productstate/installed/InstalledProduct.h"

#include <QObject>

namespace qv::cloud::client {

/// Finds out which products are installed on this machine, in which version and where. Safe to call from any thread,
/// but both `refresh` block their caller, so the GUI thread has to queue them.
class InstalledProductsScan : public QObject
{
    Q_OBJECT

public:
    enum class Status
    {
        /// No scan has ended yet.
        None,
        Succeeded,
        Failed,
    };
    Q_ENUM(Status)

    using QObject::QObject;

    /// The result of the last successful scan.
    [[nodiscard]] virtual QVector<InstalledProductsScanProduct> products() const = 0;

    /// Rescans everything, and returns when that scan and any that was deferred meanwhile have ended. While a scan is
    /// running, returns at once and leaves a full scan to follow that one.
    virtual void refresh() = 0;
    /// The same for one product, though the whole list is read again afterwards.
    virtual void refresh(commons::UPID const& upid) = 0;

    [[nodiscard]] virtual bool refreshing() const = 0;
    /// How the last scan ended. Up to date by the time of `finished`.
    [[nodiscard]] virtual Status status() const = 0;

Q_SIGNALS:
    /// A scan ends with these signals in this order, from a thread of its own.
    void finished(qv::cloud::client::InstalledProductsScan::Status status);
    void refreshingChanged(bool refreshing);
    void statusChanged(qv::cloud::client::InstalledProductsScan::Status status);
};

} // namespace qv::cloud::client
