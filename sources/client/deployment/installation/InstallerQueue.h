#pragma once

#include "client/deployment/installation/InstallerManager.h"
#include "installer/Configuration.h"
#include "installer/InstallationResult.h"
#include "uret/application/tracking/Send.h"

#include <QFutureSynchronizer>

#include <boost/filesystem/path.hpp>

#include <deque>
#include <mutex>
#include <optional>

namespace qv::cloud::client {

class Configuration;
class IEasyPAL;
class IProductReinstallationModel;

/// All of `RealInstallerManager` that does not depend on the installer's type. The jobs run on a thread of the global
/// pool, and destruction waits until a running queue is drained.
class InstallerQueue : public InstallerManager
{
public:
    using StartEventSender = tracking::Sender<tracking::installation::StartInstallationEvent>;

    ~InstallerQueue() override;

    void enqueue(std::vector<InstallableArtifact> const& artifacts) override;
    [[nodiscard]] bool neverInstalledBefore() const override;

    /// Whether an installer runs or is about to. Safe to call from any thread.
    [[nodiscard]] bool isRunning() const;

protected:
    /// Blocks for one installation, and has cleaned up after it when it returns or throws.
    using RunInstaller = installer::InstallationResult (*)(installer::Configuration const&);

    InstallerQueue(IEasyPAL& pal, Configuration& configuration, boost::filesystem::path temporaryFolder,
                   IProductReinstallationModel& reinstallations, StartEventSender sendStartEvent,
                   RunInstaller runInstaller);

private:
    struct Outcome
    {
        std::optional<Error> error{};
        bool needsRestart = false;
    };

    void append(InstallableArtifact const& artifact);
    void startIfNotStarted();

    void processQueue();
    [[nodiscard]] bool claimQueue();
    /// Gives the queue up when it is empty.
    [[nodiscard]] std::optional<InstallableArtifact> takeNext();
    void reportStart(InstallableArtifact const& artifact);
    [[nodiscard]] Outcome install(InstallableArtifact const& artifact);
    [[nodiscard]] static Outcome evaluate(installer::InstallationResult const& result);
    void reportSuccess(InstallableArtifact const& artifact);
    void reportFailure(InstallableArtifact const& artifact, Error const& error);

    IEasyPAL& m_pal;
    Configuration& m_configuration;
    boost::filesystem::path const m_temporaryFolder;
    IProductReinstallationModel& m_reinstallations;
    StartEventSender const m_sendStartEvent;
    RunInstaller const m_runInstaller;

    mutable std::mutex m_queueMutex;
    std::deque<InstallableArtifact> m_queue;
    bool m_running = false;

    std::mutex m_futuresMutex;
    QFutureSynchronizer<void> m_futures;
};

namespace cfg {

/// The rich text for the user when the previous installation could not be removed.
[[nodiscard]] QString uninstallErrorMessage();

} // namespace cfg

} // namespace qv::cloud::client
