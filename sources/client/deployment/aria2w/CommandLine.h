#pragma once

#include "client/deployment/aria2w/RunDescription.h"
#include "platform/process/ChildProcess.h"

#include <boost/filesystem/path.hpp>

#include <string>
#include <vector>

// How aria2c is found and called. Safe to call from any thread.
namespace qv::aria2w {

/// The aria2c in the application's bundle, or else the first on the search path. Empty when there is none.
[[nodiscard]] boost::filesystem::path aria2c_path();

/// Whether a file's space can be reserved in no time on the volume that holds `path`.
[[nodiscard]] bool downloadPathSupportsPreallocation(boost::filesystem::path const& path);

/// Where aria2c writes: the description's folder, or else the current one.
[[nodiscard]] boost::filesystem::path downloadFolder(RunDescription const& description);

/// What follows the program's name.
[[nodiscard]] std::vector<std::string> aria2cArguments(RunDescription const& description);

/// A proxy with a password goes through the environment, because every user of the machine can read a command line.
[[nodiscard]] platform::ChildProcess::Variables aria2cVariables(RunDescription const& description);

} // namespace qv::aria2w
