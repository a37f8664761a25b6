#pragma once

#include "dravosdk/ILaunchApplication.h"

namespace dravo::utils {

/// Starts a program as a background job of the shell, so a path that names no program goes unnoticed. The program
/// inherits our environment, working directory and standard streams. Safe to call from any thread.
class LaunchApplication final : public ILaunchApplication
{
public:
    void launchApplication(std::string const& path) override;
};

} // namespace dravo::utils
