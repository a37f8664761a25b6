#pragma once

#include "installer/ArtifactInstaller.h"
#include "installer/Configuration.h"
#include "installer/InstallationResult.h"
#include "installer/artifact/ScopedInstallerArtifact.h"
#include "installer/commands/CommandExecutorDefault.h"

#include <atomic>
#include <memory>

namespace qv::installer {

/// What stands behind `Installer`: checks the configuration, opens the container and runs the installer that fits.
class InstallerImpl
{
public:
    explicit InstallerImpl(Configuration configuration);

    [[nodiscard]] InstallationResult start();

private:
    /// Completes the container and the type from the file's name.
    void validateConfiguration();
    /// Returns the package or bundle to install, and settles the type.
    [[nodiscard]] boost::filesystem::path openContainer();
    void createArtifactInstaller();

    Configuration m_configuration;
    std::shared_ptr<util::CommandExecutorDefault> m_executor;
    std::atomic<bool> m_started = false;
    // Before the artifact, which reports into it while it is destroyed.
    ExitState m_exitState = ExitState::Clean;
    std::unique_ptr<util::ScopedInstallerArtifact> m_artifact;
    std::unique_ptr<util::ArtifactInstaller> m_artifactInstaller;
};

} // namespace qv::installer
