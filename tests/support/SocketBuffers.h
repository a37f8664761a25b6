#pragma once

#include <cstdint>

namespace qv::test {

/// The largest that the kernel grows the receive buffer of a TCP socket whose owner leaves its size alone, as the
/// owner keeps up with its reading: how much a peer may have handed to the socket's kernel that the owner never read,
/// and that a sender therefore counts as delivered. It differs between kernels (6 MiB on some, 32 MiB on later ones),
/// so it is read from the kernel's settings. Throws `std::runtime_error` where they cannot be read.
[[nodiscard]] std::uint64_t largestReceiveBuffer();

} // namespace qv::test
