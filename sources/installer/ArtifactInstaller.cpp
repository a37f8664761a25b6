#include "installer/ArtifactInstaller.h"

#include <algorithm>
#include <array>

namespace qv::installer::util {

namespace {

/// Older products whose installers bring a driver without asking for a restart.
constexpr std::array s_collProductsContainingDrivers{
    "Aurvik 2",       "Aurvik 2 MK2",   "Aurvik 4",        "Aurvik 6",         "Aurvik 8",           "Aurvik 10",
    "Keyvra 25",      "Keyvra 49",      "Keyvra 61",       "Keyvra 88",        "Pellion Pedal",      "Pellion Pedal 2",
    "Pellion Mobile", "Tambrel Pad",    "Tambrel Pad MK2", "Tambrel Pad Mini", "Tambrel Pad Studio", "Corvane Deck 1",
    "Corvane Deck 2", "Corvane Deck 4", "Corvane Mixer",
};

} // namespace

ArtifactInstaller::ArtifactInstaller(Configuration configuration, CommandExecutorDefault& executor)
    : m_configuration(std::move(configuration))
    , m_executor(executor)
{
}

bool ArtifactInstaller::restartRequired() const
{
    return m_restartRequested || std::ranges::count(s_collProductsContainingDrivers, m_configuration.productName) != 0;
}

void ArtifactInstaller::logMessage(std::string text)
{
    std::erase(text, '\n');
    m_messages.push_back(std::move(text));
}

} // namespace qv::installer::util
