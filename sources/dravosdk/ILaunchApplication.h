#pragma once

#include <string>

namespace dravo::utils {

/// Starts programs that the client neither waits for nor stops. Safe to call from any thread.
class ILaunchApplication
{
public:
    virtual ~ILaunchApplication() = default;

    /// Throws `dravo::Exception`.
    virtual void launchApplication(std::string const& path) = 0;
};

} // namespace dravo::utils
