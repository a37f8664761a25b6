#pragma once

#include <QObject>

namespace qv::cloud::client {

enum class HelperToolInstallStatus
{
    Checking = 0,
    /// Missing or too old, and the attempt to install it was refused or failed.
    NotInstalled = 1,
    Current = 2,
};

/// Sees to it that the privileged helper tool is installed and current. Lives on the worker thread.
class HelperToolInstallCheck : public QObject
{
    Q_OBJECT

public:
    /// Safe to call from any thread.
    virtual HelperToolInstallStatus status() const = 0;

public Q_SLOTS:
    /// Checks, and if need be installs, once more.
    virtual void retryInstallation() = 0;

Q_SIGNALS:
    void helperToolInstallStatusChanged(qv::cloud::client::HelperToolInstallStatus status);
};

} // namespace qv::cloud::client

Q_DECLARE_METATYPE(qv::cloud::client::HelperToolInstallStatus)
