#pragma once

#include "platform/files/Folder.h"

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qv::platform {

/// What `runInShell` gives in place of a status when the shell could not be started or waited for.
inline constexpr int shellFailure = -1;

/// Runs the line in the system's shell and returns its wait status, which is 0 for success. With `readOutput`, that
/// gets the standard output while the line runs. A valid `handedOn` is open in the command too, and the line names it
/// `handedOnFileName`. Safe to call from any thread.
///
/// Unlike under `std::system` and `popen`, the command shares only our standard streams and `handedOn`. The HTTP
/// library's sockets are not close-on-exec, and a command that inherited one would hold the connection open for as
/// long as it runs.
[[nodiscard]] int runInShell(std::string commandLine, std::function<void(std::FILE*)> const& readOutput = {},
                             FileDescriptor const& handedOn = {});

/// The name under which a command that `runInShell` runs opens the file that it was handed: that very file, wherever
/// its own path leads by then.
[[nodiscard]] std::string handedOnFileName();

/// Runs the program of that name, found on the search path, with these arguments, each handed over as one word
/// without a shell, in `workingFolder`, and returns its wait status as `runInShell` does. It shares only our standard
/// streams; a valid `input` becomes its standard input. With `readErrors`, that gets its standard error while it runs,
/// as `readOutput` gets the output of `runInShell`. Safe to call from any thread.
[[nodiscard]] int runTool(std::string const& name, std::vector<std::string> arguments, Folder const& workingFolder,
                          FileDescriptor const& input = {}, std::function<void(std::FILE*)> const& readErrors = {});

/// The exit code in a status from `runInShell`. Nothing when a signal ended the shell.
[[nodiscard]] std::optional<int> exitCodeOf(int status);

/// The signal that ended the program whose status that is. Nothing when it exited.
[[nodiscard]] std::optional<int> signalOf(int status);

} // namespace qv::platform
