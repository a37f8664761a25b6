#pragma once

#include "platform/files/FileDescriptor.h"

#include <string>

// Runs command lines through the system shell, for a process with one thread.
namespace qv::cloud::helper {

/// Whether the command ended with status 0. It shares our standard streams, and a valid `handedOn`, which the line
/// names `platform::handedOnFileName()`.
[[nodiscard]] bool runCommand(std::string const& commandLine, platform::FileDescriptor const& handedOn = {});

/// Writes the command line that is about to run to the system log, as it runs: each line names what ran.
void logCommand(std::string const& commandLine);

/// The command's standard output, whatever its status; empty when it could not be started.
[[nodiscard]] std::string exec(std::string const& commandLine);

} // namespace qv::cloud::helper
