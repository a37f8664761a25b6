#pragma once

#include "platform/files/FileDescriptor.h"

// Non-blocking TCP sockets that no child process inherits, for libraries whose own are not close-on-exec. The results
// are invalid on failure. Safe to call from any thread.
namespace qv::platform {

/// An IPv4 socket that is neither bound nor connected.
[[nodiscard]] FileDescriptor openTcpSocket();

/// The next connection that waits at a listening socket.
[[nodiscard]] FileDescriptor acceptConnection(int listener);

} // namespace qv::platform
