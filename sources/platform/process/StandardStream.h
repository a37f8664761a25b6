#pragma once

#include "platform/files/FileDescriptor.h"

// Where the standard streams of this process, and so of the commands that it runs, lead.
namespace qv::platform {

enum class StandardStream
{
    Output,
    Error,
};

/// What the stream leads to now, so that it can be put back. The result is never a standard stream itself.
[[nodiscard]] FileDescriptor saveStream(StandardStream stream);

/// The stream is not closed in between, and stays open when `file` is closed.
[[nodiscard]] bool redirectStream(StandardStream stream, FileDescriptor const& file);

} // namespace qv::platform
