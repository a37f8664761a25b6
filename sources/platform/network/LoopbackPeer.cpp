#include "platform/network/LoopbackPeer.h"

#include "platform/detail/SystemCall.h"
#include "platform/files/FileDescriptor.h"

#include <arpa/inet.h>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <span>
#include <sstream>
#include <string>
#include <string_view>

namespace qv::platform {
namespace {

constexpr auto connectionTable = "/proc/net/tcp";
constexpr auto connectionTableOfIPv6 = "/proc/net/tcp6";

/// A reply to a question about one socket is one message of a few hundred bytes.
constexpr std::size_t diagnosticsReplySize = 8192;

/// The fields of a line of the connection table, counted from zero: the local end, the remote end, the state and the
/// owner.
constexpr std::size_t localEndField = 1;
constexpr std::size_t remoteEndField = 2;
constexpr std::size_t stateField = 3;
constexpr std::size_t ownerField = 7;

/// The states in the connection table whose owner is the one who reads what we send: a connection that is made, and
/// one that its listener has not yet taken, for which the table names the listener's user. Half-made and closing
/// connections have no user of their own, and the kernel writes root's in their place.
constexpr std::array<std::string_view, 2> statesWithTheirOwner{"01", "03"};

struct DiagnosticsRequest
{
    nlmsghdr header;
    inet_diag_req_v2 body;
};

/// The question for the socket whose own end is our remote one, and whose remote end is ours.
DiagnosticsRequest requestForPeerOf(ConnectionEnds const& ends)
{
    DiagnosticsRequest request{};
    request.header.nlmsg_len = sizeof request;
    request.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    // Without NLM_F_DUMP the kernel looks up the one socket that the addresses and ports name.
    request.header.nlmsg_flags = NLM_F_REQUEST;
    request.body.sdiag_family = AF_INET;
    request.body.sdiag_protocol = IPPROTO_TCP;
    request.body.idiag_states = ~0U;
    request.body.id.idiag_sport = ends.remotePort;
    request.body.id.idiag_dport = ends.localPort;
    request.body.id.idiag_src[0] = ends.remoteAddress;
    request.body.id.idiag_dst[0] = ends.localAddress;
    request.body.id.idiag_cookie[0] = INET_DIAG_NOCOOKIE;
    request.body.id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;
    return request;
}

/// The four words of an IPv6 address that stands for an IPv4 one, as a listener for both families sees its peers.
std::array<std::uint32_t, 4> mapped(std::uint32_t address)
{
    constexpr std::uint32_t mappedMark = 0xffff;
    return {0, 0, htonl(mappedMark), address};
}

bool sameAddress(std::uint8_t family, std::uint32_t const (&described)[4], std::uint32_t address)
{
    return family == AF_INET ? described[0] == address : std::ranges::equal(described, mapped(address));
}

/// Whether the kernel described the very socket that was asked for. Where that one has gone, the lookup may fall back
/// to the listener on its port, which need not be the program that took our connection.
bool describesPeerOf(inet_diag_msg const& message, ConnectionEnds const& ends)
{
    auto const& id = message.id;
    auto const family = message.idiag_family;
    return (family == AF_INET || family == AF_INET6) && id.idiag_sport == ends.remotePort
           && id.idiag_dport == ends.localPort && sameAddress(family, id.idiag_src, ends.remoteAddress)
           && sameAddress(family, id.idiag_dst, ends.localAddress);
}

/// What `NLMSG_OK` asks, whose comparison of the unsigned length with the signed rest clang refuses: whether a whole
/// message lies in the rest of the reply.
bool holdsWholeMessage(nlmsghdr const* message, int remaining)
{
    return remaining >= static_cast<int>(sizeof(nlmsghdr)) && message->nlmsg_len >= sizeof(nlmsghdr)
           && message->nlmsg_len <= static_cast<unsigned>(remaining);
}

std::optional<unsigned> ownerInReply(char const* reply, std::size_t size, ConnectionEnds const& ends)
{
    auto remaining = static_cast<int>(size);
    for (auto const* message = reinterpret_cast<nlmsghdr const*>(reply); holdsWholeMessage(message, remaining);
         message = NLMSG_NEXT(message, remaining)) {
        if (message->nlmsg_type != SOCK_DIAG_BY_FAMILY || message->nlmsg_len < NLMSG_LENGTH(sizeof(inet_diag_msg))) {
            continue; // An error, most often that there is no such socket.
        }
        auto const* description = static_cast<inet_diag_msg const*>(NLMSG_DATA(message));
        if (describesPeerOf(*description, ends)) {
            // Socket diagnostics name root for a connection that the listener has not yet taken, and for one that is
            // closing: neither is owned by a program, so only a made connection says who reads what we send.
            return description->idiag_state == TCP_ESTABLISHED ? std::optional(description->idiag_uid) : std::nullopt;
        }
    }
    return std::nullopt;
}

/// One end as the table writes it: each word of the address as the number that its bytes make on this machine, and the
/// port as a number. A socket that listens for both families is in the table of IPv6, with our address mapped.
std::string tableEnd(std::span<std::uint32_t const> address, std::uint16_t port)
{
    std::string text;
    std::array<char, sizeof "01234567"> word{};
    for (auto const part : address) {
        std::snprintf(word.data(), word.size(), "%08X", part);
        text += word.data();
    }
    std::snprintf(word.data(), word.size(), ":%04X", static_cast<unsigned>(ntohs(port)));
    return text + word.data();
}

std::optional<unsigned> ownerOnLine(std::string const& line, std::string const& local, std::string const& remote)
{
    std::istringstream words(line);
    std::string word;
    std::optional<unsigned> owner;
    for (std::size_t field = 0; field <= ownerField && words >> word; ++field) {
        if ((field == localEndField && word != local) || (field == remoteEndField && word != remote)
            || (field == stateField && std::ranges::find(statesWithTheirOwner, word) == statesWithTheirOwner.end())) {
            return std::nullopt;
        }
        if (field == ownerField) {
            unsigned value = 0;
            auto const [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
            if (error == std::errc() && end == word.data() + word.size()) {
                owner = value;
            }
        }
    }
    return owner;
}

std::optional<unsigned> ownerInTable(char const* table, std::string const& local, std::string const& remote)
{
    std::ifstream lines(table);
    for (std::string line; std::getline(lines, line);) {
        if (auto const owner = ownerOnLine(line, local, remote)) {
            return owner;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<ConnectionEnds> endsOf(int connection)
{
    sockaddr_in local{};
    sockaddr_in remote{};
    socklen_t localSize = sizeof local;
    socklen_t remoteSize = sizeof remote;
    if (::getsockname(connection, reinterpret_cast<sockaddr*>(&local), &localSize) != 0
        || ::getpeername(connection, reinterpret_cast<sockaddr*>(&remote), &remoteSize) != 0
        || local.sin_family != AF_INET || remote.sin_family != AF_INET) {
        return std::nullopt;
    }
    return ConnectionEnds{.localAddress = local.sin_addr.s_addr,
                          .localPort = local.sin_port,
                          .remoteAddress = remote.sin_addr.s_addr,
                          .remotePort = remote.sin_port};
}

std::optional<unsigned> loopbackPeerOwner(int connection)
{
    auto const ends = endsOf(connection);
    if (!ends) {
        return std::nullopt;
    }
    if (auto const owner = peerOwnerFromSocketDiagnostics(*ends)) {
        return owner;
    }
    return peerOwnerFromConnectionTable(*ends);
}

std::optional<unsigned> peerOwnerFromSocketDiagnostics(ConnectionEnds const& ends)
{
    FileDescriptor const kernel(::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG));
    if (!kernel) {
        return std::nullopt;
    }
    auto const request = requestForPeerOf(ends);
    sockaddr_nl const address{.nl_family = AF_NETLINK, .nl_pad = 0, .nl_pid = 0, .nl_groups = 0};
    if (detail::uninterrupted([&] {
            return ::sendto(kernel.get(), &request, sizeof request, 0, reinterpret_cast<sockaddr const*>(&address),
                            sizeof address);
        })
        != static_cast<ssize_t>(sizeof request)) {
        return std::nullopt;
    }
    // The kernel answers while it takes the request, so the reply is there once the request has gone.
    alignas(nlmsghdr) std::array<char, diagnosticsReplySize> reply{};
    auto const received =
        detail::uninterrupted([&] { return ::recv(kernel.get(), reply.data(), reply.size(), MSG_DONTWAIT); });
    if (received <= 0) {
        return std::nullopt;
    }
    return ownerInReply(reply.data(), static_cast<std::size_t>(received), ends);
}

std::optional<unsigned> peerOwnerFromConnectionTable(ConnectionEnds const& ends)
{
    std::array const remoteAddress{ends.remoteAddress};
    std::array const localAddress{ends.localAddress};
    if (auto const owner = ownerInTable(connectionTable, tableEnd(remoteAddress, ends.remotePort),
                                        tableEnd(localAddress, ends.localPort))) {
        return owner;
    }
    return ownerInTable(connectionTableOfIPv6, tableEnd(mapped(ends.remoteAddress), ends.remotePort),
                        tableEnd(mapped(ends.localAddress), ends.localPort));
}

} // namespace qv::platform
