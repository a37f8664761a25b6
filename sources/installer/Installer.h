#pragma once

#include "installer/Configuration.h"
#include "installer/Exception.h"
#include "installer/InstallationResult.h"

#include <memory>

namespace qv::installer {

class InstallerImpl;

/// Installs one downloaded file: a package or an application bundle, as it is or inside a disk image, an ISO image or
/// a zip archive. Steps that need administrator rights go to the helper tool.
///
/// Serves one installation. Destroying it unmounts the image or deletes the extracted files.
class Installer
{
public:
    /// Throws `Exception` when the kind of file cannot be told from the configuration.
    explicit Installer(Configuration configuration);
    ~Installer();

    Installer(Installer const&) = delete;
    Installer& operator=(Installer const&) = delete;

    /// Blocks until the installation has ended, so it does not belong on the main thread. Throws `Exception`, also
    /// when called a second time.
    [[nodiscard]] InstallationResult start();

private:
    std::unique_ptr<InstallerImpl> m_impl;
};

} // namespace qv::installer
