#pragma once

#include "platform/files/FileDescriptor.h"

namespace qv::platform::detail {

/// Closes a descriptor on a thread kept for that alone, and returns at once. For what a peer handed over: the last
/// close of a socket can wait in the kernel for as long as the socket's owner chose, and of a connection, for the
/// descriptors still queued on it. Safe to call from any thread.
void closeElsewhere(FileDescriptor descriptor);

/// Closes a socket of a connection at once where the kernel kept its peer from passing descriptors, and otherwise
/// elsewhere, since descriptors still queued on it are closed with it.
void closeConnection(FileDescriptor socket);

} // namespace qv::platform::detail
