#pragma once

#include <cstdint>
#include <optional>

// Who is at the other end of a TCP connection over the loopback interface. Safe to call from any thread.
namespace qv::platform {

/// The two ends of an IPv4 connection, addresses and ports in network byte order.
struct ConnectionEnds
{
    std::uint32_t localAddress = 0;
    std::uint16_t localPort = 0;
    std::uint32_t remoteAddress = 0;
    std::uint16_t remotePort = 0;

    bool operator==(ConnectionEnds const&) const = default;
};

/// The ends of the connected IPv4 socket `connection`; none for any other descriptor.
[[nodiscard]] std::optional<ConnectionEnds> endsOf(int connection);

/// The user that owns the socket at the far end of `connection`, a connected TCP socket over the loopback interface:
/// the user of the program that made it, or that made the listener which took the connection. The kernel is asked for
/// that one socket by the connection's exact addresses and ports, and nothing is read from or written to the
/// connection. None when the kernel names nobody, as for a peer that has already gone.
[[nodiscard]] std::optional<unsigned> loopbackPeerOwner(int connection);

/// Where `loopbackPeerOwner` looks: socket diagnostics, and where the kernel lacks those, its table of connections.
/// Each gives none when it has no answer.
[[nodiscard]] std::optional<unsigned> peerOwnerFromSocketDiagnostics(ConnectionEnds const& ends);
[[nodiscard]] std::optional<unsigned> peerOwnerFromConnectionTable(ConnectionEnds const& ends);

} // namespace qv::platform
