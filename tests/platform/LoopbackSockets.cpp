/*
 * Opens, connects and reads real TCP and abstract Unix sockets for tests. A test gets a listener,
 * passes its port to connectToLoopback and fetches the other end with acceptWithin. Connections go
 * through withDeadline, so a silent peer ends a read with an error instead of hanging the run; the
 * listener has no such limit, which is why acceptWithin polls first. The checks don't throw or
 * leave the helper, so it still returns a value after a failure.
 */
#include "tests/platform/LoopbackSockets.h"

#include "tests/support/Wait.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <cerrno>
#include <chrono>

namespace qv::test {
namespace {

using platform::FileDescriptor;

sockaddr_in loopback(std::uint16_t port)
{
    return {.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}, .sin_zero = {}};
}

FileDescriptor withDeadline(FileDescriptor descriptor)
{
    // This conversion compiles only where it loses nothing, so no fraction is left for tv_usec.
    timeval const patience{.tv_sec = std::chrono::seconds(deadline).count(), .tv_usec = 0};
    ::setsockopt(descriptor.get(), SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    ::setsockopt(descriptor.get(), SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof patience);
    return descriptor;
}

} // namespace

Listener listenOnLoopback(Families families)
{
    auto const family = families == Families::Both ? AF_INET6 : AF_INET;
    FileDescriptor listener(::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_storage address{};
    socklen_t size = sizeof address;
    if (family == AF_INET6) {
        // Set explicitly because the system's default decides otherwise; with 0, IPv4 clients
        // arrive under IPv4-mapped addresses.
        int const both = 0;
        ::setsockopt(listener.get(), IPPROTO_IPV6, IPV6_V6ONLY, &both, sizeof both);
        reinterpret_cast<sockaddr_in6&>(address) = {
            .sin6_family = AF_INET6, .sin6_port = 0, .sin6_flowinfo = 0, .sin6_addr = in6addr_any, .sin6_scope_id = 0};
    } else {
        reinterpret_cast<sockaddr_in&>(address) = loopback(0);
    }
    EXPECT_EQ(::bind(listener.get(), reinterpret_cast<sockaddr const*>(&address), size), 0);
    EXPECT_EQ(::listen(listener.get(), 16), 0);
    // Port 0 let the kernel pick a free port, so the real number has to be read back.
    EXPECT_EQ(::getsockname(listener.get(), reinterpret_cast<sockaddr*>(&address), &size), 0);
    // Both kinds of address keep the port in the same place.
    auto const port = ntohs(reinterpret_cast<sockaddr_in const&>(address).sin_port);
    return {.listener = std::move(listener), .port = port};
}

FileDescriptor connectToLoopback(std::uint16_t port)
{
    FileDescriptor connection(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    auto const address = loopback(port);
    // The kernel completes the handshake from the backlog, so one thread can connect first and
    // accept afterwards.
    EXPECT_EQ(::connect(connection.get(), reinterpret_cast<sockaddr const*>(&address), sizeof address), 0);
    return withDeadline(std::move(connection));
}

FileDescriptor acceptWithin(FileDescriptor const& listener)
{
    pollfd item{.fd = listener.get(), .events = POLLIN, .revents = 0};
    if (::poll(&item, 1, std::chrono::milliseconds(deadline).count()) != 1) {
        ADD_FAILURE() << "Nobody connected";
        return {};
    }
    return withDeadline(FileDescriptor(::accept4(listener.get(), nullptr, nullptr, SOCK_CLOEXEC)));
}

FileDescriptor unconnectedUnixSocket()
{
    return withDeadline(FileDescriptor(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)));
}

void connectToAbstract(FileDescriptor const& connection, std::string const& name)
{
    sockaddr_un address{.sun_family = AF_UNIX, .sun_path = {}};
    EXPECT_TRUE(name.starts_with('@') && name.size() < sizeof address.sun_path) << name;
    name.copy(address.sun_path + 1, name.size() - 1, 1);
    // The length marks where an abstract name ends, not a NUL: "@abc" gives 4 bytes, a NUL in
    // place of the "@" and then "abc".
    auto const size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + name.size());
    EXPECT_EQ(::connect(connection.get(), reinterpret_cast<sockaddr const*>(&address), size), 0) << name;
}

FileDescriptor connectToAbstract(std::string const& name)
{
    auto connection = unconnectedUnixSocket();
    connectToAbstract(connection, name);
    return connection;
}

std::string readUntilClosed(FileDescriptor const& connection)
{
    std::string bytes;
    char buffer[4096];
    ssize_t read = 0;
    // 0 means the peer hung up. A passed deadline gives -1 with EAGAIN, which fails the check
    // below, yet the bytes so far are returned.
    while ((read = ::recv(connection.get(), buffer, sizeof buffer, 0)) > 0) {
        bytes.append(buffer, static_cast<std::size_t>(read));
    }
    // A peer that closes without reading what it was sent resets the connection.
    EXPECT_TRUE(read == 0 || errno == ECONNRESET) << "The peer did not hang up";
    return bytes;
}

std::string readExactly(FileDescriptor const& connection, std::size_t size)
{
    std::string bytes(size, '\0');
    // MSG_WAITALL keeps one call waiting for all the bytes; a hang-up or the deadline can still
    // cut it short, hence the resize.
    auto const read = ::recv(connection.get(), bytes.data(), size, MSG_WAITALL);
    bytes.resize(read > 0 ? static_cast<std::size_t>(read) : 0);
    return bytes;
}

} // namespace qv::test
