#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qv::installer {

/// How unmounting an image or deleting an extraction folder went.
enum class ExitState : std::int32_t
{
    Clean = 0,
    UnmountFailed = 1,
    CleanupFailed = 2,
};

enum class RestartState : std::int32_t
{
    NoRestart = 0,
    RestartRequired = 1,
};

struct InstallationResult
{
    RestartState restart = RestartState::NoRestart;
    ExitState exitState = ExitState::Clean;
    /// False when the installer ended without an error but never confirmed the installation.
    bool succeeded = false;
    /// The installer's output since it confirmed the installation, or all of it when it did not.
    std::vector<std::string> messages{};
};

} // namespace qv::installer
