#pragma once

#include <boost/filesystem/path.hpp>

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace qv::platform::detail {

struct DetachedLaunch
{
    boost::filesystem::path program;
    std::vector<std::string> arguments;
    /// "NAME=value" entries in place of our own environment.
    std::optional<std::vector<std::string>> environment;
    /// What the child gets as descriptors 0, 1, 2 and so on. When empty it shares our standard streams.
    std::vector<int> descriptors;
};

/// The list that exec takes. It points into `texts`.
[[nodiscard]] std::vector<char*> terminatedPointers(std::vector<std::string>& texts);

/// Starts a program as the leader of a new session, with default signal handling and no other descriptor of ours.
/// Nothing when it could not be executed.
[[nodiscard]] std::optional<pid_t> spawnDetached(DetachedLaunch launch);

} // namespace qv::platform::detail
