#pragma once

#include "client/common/GuardedText.h"
#include "client/deployment/selfupdate/SelfUpdateInstallation.h"
#include "platform/process/Process.h"

#include <atomic>
#include <cstdint>
#include <functional>

namespace qv::cloud::client {

/// Copies the updater out of the bundle and opens the copy with this process's ID, the installer, the bundle to replace
/// and the new version. Both copies lie in a fresh folder that only the user may enter and that outlives the run, so
/// that what the updater is handed is what was checked: the installer is copied from the very descriptor whose owner
/// and write rights were examined, and nobody else can change the copy. The folder's lock is handed to `open` with
/// them, so that no later start removes the folder while the updater holds it. Its `quit` ends the application's event
/// loop.
class RealSelfUpdateInstallation final : public SelfUpdateInstallation
{
    Q_OBJECT

public:
    using StartDetached = std::function<decltype(platform::startDetached)>;

    explicit RealSelfUpdateInstallation(StartDetached startDetached = platform::startDetached);

    void start(QString const& installerPath, QString const& version) override;
    void restart() override;

    [[nodiscard]] Status status() const override;
    [[nodiscard]] QString errorMessage() const override;

private:
    /// What the updater is handed.
    struct HandOver
    {
        QString updater;
        QString installer;
        platform::FileDescriptor folderLock;
    };

    void handOver();
    void copyHelperTool(HandOver& handOver) const;
    void copyInstaller(HandOver& handOver) const;
    void checkForSufficientDiskSpace() const;
    void startSelfUpdate(HandOver const& handOver) const;

    /// Returns whether the status was another.
    bool setStatus(Status status);
    void fail(std::exception const& error);
    void fail(QString const& userMessage);

    QString const m_helperToolSourcePath;
    QString const m_installPath;
    StartDetached m_startDetached;
    std::atomic<Status> m_status = Status::Idle;
    GuardedText m_errorMessage;
    QString m_installerPath;
    std::uint64_t m_installerSize = 0;
    QString m_version;
};

} // namespace qv::cloud::client
