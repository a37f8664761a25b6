#pragma once

#include "platform/files/FileDescriptor.h"

#include <boost/filesystem/path.hpp>

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace qv::platform::detail {

/// The lowest descriptor that is not a standard stream.
inline constexpr int firstFreeDescriptor = 3;

struct Pipe
{
    FileDescriptor source;
    FileDescriptor sink;
};

/// The sink is never a standard stream, even if ours are closed, so that a child can rearrange those freely.
/// Nothing on failure, with the reason in `errno`.
[[nodiscard]] std::optional<Pipe> makePipe();

struct DetachedLaunch
{
    boost::filesystem::path program;
    std::vector<std::string> arguments;
    /// "NAME=value" entries in place of our own environment.
    std::optional<std::vector<std::string>> environment;
    /// What the child gets as descriptors 0, 1, 2 and so on. When empty it shares our standard streams.
    std::vector<int> descriptors;
    /// With our standard streams, what the child gets as `handedOnDescriptor`, when valid.
    FileDescriptor const* handedOn = nullptr;
};

/// The list that exec takes. It points into `texts`.
[[nodiscard]] std::vector<char*> terminatedPointers(std::vector<std::string>& texts);

/// Starts a program as the leader of a new session, with default signal handling and no other descriptor of ours.
/// Nothing when it could not be executed.
[[nodiscard]] std::optional<pid_t> spawnDetached(DetachedLaunch launch);

/// The descriptor under which a child gets the file that it is handed.
inline constexpr int handedOnDescriptor = firstFreeDescriptor;

/// Starts the system's shell on the line, with default signal handling and our standard streams, but no other
/// descriptor of ours but a valid `handedOn`, which it gets as `handedOnDescriptor`. A valid `output` becomes its
/// standard output. The caller waits for it.
[[nodiscard]] std::optional<pid_t> spawnShell(std::string commandLine, FileDescriptor const& output,
                                              FileDescriptor const& handedOn = {});

/// Starts a program that is found on the search path with these arguments, without a shell, with default signal
/// handling and our standard streams, but no other descriptor of ours, in the folder that `workingFolder` is open on.
/// A valid `input` becomes its standard input, and a valid `errors` its standard error. The caller waits for it.
[[nodiscard]] std::optional<pid_t> spawnTool(std::string const& name, std::vector<std::string> arguments,
                                             int workingFolder, FileDescriptor const& input,
                                             FileDescriptor const& errors = {});

} // namespace qv::platform::detail
