#include "tests/dravosdk/messenger/OversizedPeer.h"

#include "tests/support/Wait.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

namespace dravo::test {
namespace {

using namespace std::string_literals;

constexpr std::uint16_t requestPort = 5146;
constexpr std::uint16_t eventPort = 5563;

constexpr char moreFrames = 0x01;
constexpr char longFrame = 0x02;
constexpr char command = 0x04;

/// The signature, the version, the security mechanism and the padding that follows it.
constexpr std::size_t greetingSize = 64;

bool sendAll(int peer, std::string const& bytes)
{
    return ::send(peer, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
}

bool receive(int peer, std::string& bytes, std::size_t count)
{
    bytes.resize(count);
    return ::recv(peer, bytes.data(), count, MSG_WAITALL) == static_cast<ssize_t>(count);
}

/// Skips frames up to the last of the first message, past the peer's READY command.
bool awaitMessage(int peer)
{
    std::string head;
    std::string body;
    while (receive(peer, head, 1)) {
        auto const flags = head[0];
        std::uint64_t size = 0;
        if (!receive(peer, body, (flags & longFrame) ? 8 : 1)) {
            return false;
        }
        for (auto const byte : body) {
            size = (size << 8) | static_cast<unsigned char>(byte);
        }
        if (size > OversizedPeer::bytesInTransit || !receive(peer, body, size)) {
            return false;
        }
        if (!(flags & command) && !(flags & moreFrames)) {
            return true;
        }
    }
    return false;
}

/// What comes before the oversized frames: the empty frame that a reply begins with once the daemon's socket has taken
/// the identity off, or the channel of an event.
std::string leadingFrame(OversizedPeer::Role role)
{
    return role == OversizedPeer::Role::Replier ? "\x01\x00"s : "\x01\x06STATUS"s;
}

} // namespace

std::string daemonGreeting(OversizedPeer::Role role)
{
    std::string greeting(greetingSize, '\0');
    greeting[0] = '\xff';
    greeting[9] = '\x7f';
    greeting[10] = '\x03';
    greeting.replace(12, 4, "NULL");
    auto const ready = role == OversizedPeer::Role::Replier ? "\x05READY\x0bSocket-Type\0\0\0\x06ROUTER"s
                                                            : "\x05READY\x0bSocket-Type\0\0\0\x03PUB"s;
    return greeting + command + static_cast<char>(ready.size()) + ready;
}

OversizedPeer::OversizedPeer(Role role, std::uint64_t declared, int frames)
    : m_role(role)
    , m_listener(::socket(AF_INET, SOCK_STREAM, 0))
{
    auto const port = role == Role::Replier ? requestPort : eventPort;
    sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}};
    int const reuse = 1;
    ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    EXPECT_EQ(::bind(m_listener, reinterpret_cast<sockaddr const*>(&address), sizeof address), 0);
    EXPECT_EQ(::listen(m_listener, 1), 0);
    m_thread = std::thread([this, declared, frames] { answerOnce(declared, frames); });
}

OversizedPeer::~OversizedPeer()
{
    ::shutdown(m_listener, SHUT_RDWR);
    m_thread.join();
    ::close(m_listener);
}

std::uint64_t OversizedPeer::sentWhenDone() const
{
    EXPECT_TRUE(qv::test::waitUntil([this] { return m_done.load(); }));
    EXPECT_TRUE(m_clientSpoke);
    return m_sent;
}

void OversizedPeer::answerOnce(std::uint64_t declared, int frames)
{
    // A socket that the client closed a moment ago may still have connected, and then hangs up before it speaks.
    while (!m_clientSpoke) {
        int const peer = ::accept(m_listener, nullptr, nullptr);
        if (peer < 0) {
            break;
        }
        timeval const patience{.tv_sec = 10, .tv_usec = 0};
        ::setsockopt(peer, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
        m_clientSpoke = greet(peer) && awaitMessage(peer);
        if (m_clientSpoke && sendAll(peer, leadingFrame(m_role))) {
            for (int frame = 1; frame <= frames; ++frame) {
                if (!sendFrame(peer, declared, frame < frames)) {
                    break;
                }
            }
        }
        ::close(peer);
    }
    m_done = true;
}

bool OversizedPeer::greet(int peer) const
{
    auto const greeting = daemonGreeting(m_role);
    std::string theirs;
    return sendAll(peer, greeting) && receive(peer, theirs, greetingSize);
}

bool OversizedPeer::sendFrame(int peer, std::uint64_t declared, bool more)
{
    auto head = std::string(1, static_cast<char>(longFrame | (more ? moreFrames : 0)));
    for (int shift = 56; shift >= 0; shift -= 8) {
        head += static_cast<char>((declared >> shift) & 0xff);
    }
    if (!sendAll(peer, head)) {
        return false;
    }
    std::string const piece(64 * 1024, 'x');
    for (std::uint64_t left = declared; left > 0;) {
        auto const size = std::min<std::uint64_t>(left, piece.size());
        if (!sendAll(peer, piece.substr(0, size))) {
            return false;
        }
        left -= size;
        m_sent += size;
    }
    return true;
}

} // namespace dravo::test
