#pragma once

#include "platform/files/FileDescriptor.h"
#include "platform/files/Folder.h"

#include <boost/filesystem/path.hpp>

#include <chrono>
#include <string>

// A pipe with a name in the file system, for two processes of which either may die at any time: nothing here waits
// without a limit. Safe to call from any thread.
namespace qv::platform {

/// Makes the pipe under `name` in `folder`, readable by all. False when the name is taken, too.
[[nodiscard]] bool createNamedPipe(Folder const& folder, std::string const& name);

/// Opens the pipe under `name` in `folder` as `Folder::openPipeForWriting` does, and waits at most `timeLimit` for a
/// reader. Writing to the result waits at a full pipe.
[[nodiscard]] FileDescriptor openPipeForWriting(Folder const& folder, std::string const& name,
                                                std::chrono::milliseconds timeLimit);

/// Does not wait for a writer.
[[nodiscard]] FileDescriptor openPipeForReading(boost::filesystem::path const& path);

/// Waits at most `timeLimit` for something to read. False, at once, when the last writer has gone.
[[nodiscard]] bool waitForPipe(FileDescriptor const& pipe, std::chrono::milliseconds timeLimit);

/// Some of what is in the pipe, without waiting. Empty when nothing is.
[[nodiscard]] std::string readFromPipe(FileDescriptor const& pipe);

} // namespace qv::platform
