/*
 * Holds what the package and bundle installers share: the configuration, the executor and the
 * outcome that `InstallerImpl` reads after `start`.
 */
#include "installer/ArtifactInstaller.h"

#include <algorithm>
#include <array>

namespace qv::installer::util {

namespace {

/// Older products whose installers bring a driver without asking for a restart.
constexpr std::array s_collProductsContainingDrivers{
    "Aldrovin Link", "Aurvik Link",   "Belmarth Link", "Brontavi Link", "Caldessa Link", "Dovrenn Link",
    "Elstrava Link", "Fjorlen Link",  "Galvenor Link", "Harnivo Link",  "Istrelle Link", "Jorvane Link",
    "Kelmora Link",  "Lindravo Link", "Morvessa Link", "Norrith Link",  "Ostrevan Link", "Pradello Link",
    "Quenvar Link",  "Rovasken Link", "Selthorn Link",
};

} // namespace

ArtifactInstaller::ArtifactInstaller(Configuration configuration, CommandExecutorDefault& executor)
    : m_configuration(std::move(configuration))
    , m_executor(executor)
{
}

bool ArtifactInstaller::restartRequired() const
{
    // Either reason is enough. The product name must match an entry exactly, case and spaces
    // included.
    return m_restartRequested || std::ranges::count(s_collProductsContainingDrivers, m_configuration.productName) != 0;
}

void ArtifactInstaller::logMessage(std::string text)
{
    // Newlines go wherever they stand, not just at the end, so two lines in one text run together.
    std::erase(text, '\n');
    m_messages.push_back(std::move(text));
}

} // namespace qv::installer::util
