#pragma once

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Unprivileged commands. They run, and call back, on the calling thread.
namespace qv::installer::util {

using LineCallback = std::function<void(std::string)>;

/// The text as one word: every character that could mean something to the shell has a backslash before it.
[[nodiscard]] std::string escapeForShell(std::string_view text);

/// Runs the line in the system's shell and hands its output to `detail::processFileStream`. Returns the exit status,
/// which is negative for a command that was killed, or nothing when the shell could not be started.
[[nodiscard]] std::optional<int> runInShell(std::string const& commandLine, LineCallback const& onOutput);

namespace detail {

/// Calls back with each line, newline included; a line longer than 255 characters comes in pieces. An empty stream
/// gives one call with an empty text, a null stream none.
void processFileStream(std::FILE* stream, LineCallback const& onChunk);

} // namespace detail

} // namespace qv::installer::util
