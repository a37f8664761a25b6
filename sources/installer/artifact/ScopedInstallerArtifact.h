#pragma once

#include "installer/Configuration.h"
#include "installer/InstallationResult.h"
#include "installer/commands/CommandExecutorDefault.h"

#include <functional>
#include <memory>

namespace qv::installer::util {

/// Keeps a disk image, an ISO image or a zip archive open for one installation: the image mounted, the archive
/// extracted. Destroying it undoes that. Lives on the installation thread; failures are `Exception`.
class ScopedInstallerArtifact
{
public:
    /// Told when the clean-up fails. May be empty.
    using ExitCallback = std::function<void(ExitState)>;

    /// For a zip archive, makes a new folder in `temporaryFolder`.
    ScopedInstallerArtifact(Container container, boost::filesystem::path artifactPath,
                            boost::filesystem::path const& temporaryFolder,
                            std::shared_ptr<CommandExecutorDefault> executor, ExitCallback exitCallback);
    ~ScopedInstallerArtifact();

    ScopedInstallerArtifact(ScopedInstallerArtifact const&) = delete;
    ScopedInstallerArtifact& operator=(ScopedInstallerArtifact const&) = delete;

    /// Opens the container and finds an installer of that type in it; for any type but `Pkg` and `App`, a package or
    /// else a bundle. Returns the type found.
    Type process(Type type);

    /// The package or bundle that `process` found.
    [[nodiscard]] boost::filesystem::path const& installerPath() const { return m_installerPath; }

private:
    Type findInstaller(Type type);
    void mount();
    void detachEarlierMounts();
    [[nodiscard]] ExitState unmount() noexcept;
    [[nodiscard]] ExitState removeExtractedFiles() noexcept;

    Container m_container;
    boost::filesystem::path m_artifactPath;
    /// The image's mount point or the archive's folder.
    boost::filesystem::path m_mountPath;
    boost::filesystem::path m_installerPath;
    std::shared_ptr<CommandExecutorDefault> m_executor;
    ExitCallback m_exitCallback;
    bool m_mounted = false;
};

/// Extracts every entry below `destination`, which must exist. Throws `Exception`.
void extractZipFile(boost::filesystem::path const& archive, boost::filesystem::path const& destination);

} // namespace qv::installer::util
