#pragma once

#include "platform/files/FileDescriptor.h"

// Process descriptors hold one process, however often its number is reused after it ends. Linux 6.5 and later can
// attach them to a socket's peer and to each message; the C library's headers may predate that, hence the numbers.
namespace qv::platform::detail {

/// Asks for a descriptor of the writer with every message read (SO_PASSPIDFD).
inline constexpr int passProcessDescriptorOption = 76;
/// The descriptor of the process that made the connection (SO_PEERPIDFD).
inline constexpr int peerProcessDescriptorOption = 77;
/// The type of the control message that carries the writer's descriptor (SCM_PIDFD).
inline constexpr int processDescriptorMessage = 4;

/// Of the process that has this number now. Invalid on failure, with the reason in `errno`.
[[nodiscard]] FileDescriptor openProcessDescriptor(int process);

} // namespace qv::platform::detail
