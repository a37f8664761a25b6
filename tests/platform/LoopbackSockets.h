#pragma once

#include "platform/files/FileDescriptor.h"

#include <cstdint>
#include <string>

// Plain blocking sockets for the tests of the loopback interface. Each fails the test when it cannot be had.
namespace qv::test {

struct Listener
{
    platform::FileDescriptor listener;
    std::uint16_t port = 0;
};

enum class Families
{
    IPv4,
    /// An IPv6 socket on every address, which IPv4 reaches too.
    Both,
};

/// A TCP listener of ours on a free port of the loopback interface.
[[nodiscard]] Listener listenOnLoopback(Families families = Families::IPv4);

[[nodiscard]] platform::FileDescriptor connectToLoopback(std::uint16_t port);

/// The next connection at `listener`, within the deadline.
[[nodiscard]] platform::FileDescriptor acceptWithin(platform::FileDescriptor const& listener);

/// A connection to the Unix socket of that abstract name, written with a leading "@".
[[nodiscard]] platform::FileDescriptor connectToAbstract(std::string const& name);

/// The same in two steps, for a test that must have the socket before it may make no more descriptors.
[[nodiscard]] platform::FileDescriptor unconnectedUnixSocket();
void connectToAbstract(platform::FileDescriptor const& connection, std::string const& name);

/// Everything the peer sends until it hangs up or resets the connection, within the deadline.
[[nodiscard]] std::string readUntilClosed(platform::FileDescriptor const& connection);

/// Exactly `size` bytes, or fewer if the peer hangs up or the deadline passes.
[[nodiscard]] std::string readExactly(platform::FileDescriptor const& connection, std::size_t size);

} // namespace qv::test
