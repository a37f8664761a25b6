#pragma once

#include "client/cloud/ProductDownloadInfo.h"

#include <QObject>

namespace qv::cloud::client {

/// Finds out whether there is a newer version of the application. Nothing to do with products begins before it has
/// said `upToDate`. Lives on the worker thread; its operations are safe to call from any.
class SelfUpdateCheck : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)

public:
    enum class Status
    {
        Idle,
        Checking,
        UpdateFound,
        /// Also when the check is switched off.
        UpToDate,
        Failed,
    };
    Q_ENUM(Status)

    [[nodiscard]] virtual Status status() const = 0;
    /// The last reason that a failure came with.
    [[nodiscard]] virtual QString errorMessage() const = 0;

public Q_SLOTS:
    /// Returns at once, and does nothing while a check is under way.
    virtual void start() = 0;

Q_SIGNALS:
    void statusChanged(qv::cloud::client::SelfUpdateCheck::Status status);
    void errorMessageChanged(QString const& errorMessage);
    void started();
    void updateFound(qv::cloud::client::ProductDownloadInfo const& update);
    /// Comes from the thread that called `start` when the check is switched off.
    void upToDate();
    /// The reason is empty when the cloud gave no answer.
    void failed(QString const& reason = QString());
};

} // namespace qv::cloud::client
