/*
 * Passes construction and `start` on to `InstallerImpl`.
 */
#include "installer/Installer.h"

#include "installer/InstallerImpl.h"

namespace qv::installer {

Installer::Installer(Configuration configuration)
    : m_impl(std::make_unique<InstallerImpl>(std::move(configuration)))
{
}

// Defaulted here because `unique_ptr` needs the complete `InstallerImpl` to delete it.
Installer::~Installer() = default;

InstallationResult Installer::start()
{
    return m_impl->start();
}

} // namespace qv::installer
