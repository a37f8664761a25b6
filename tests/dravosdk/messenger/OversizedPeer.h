#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

namespace dravo::test {

/// Takes one of the daemon's addresses and speaks just enough of ZeroMQ's wire protocol to pass for it. Once the client
/// has spoken (a request, or a subscription), it sends one message of `frames` frames of `declared` bytes each, for as
/// long as the client takes them: a reply after its delimiter, or an event after its channel. It answers on a thread of
/// its own, which the destructor ends.
class OversizedPeer
{
public:
    enum class Role
    {
        Replier,
        Publisher,
    };

    /// What the sockets between the two hold besides what the client has taken.
    static constexpr std::uint64_t bytesInTransit = 16 * 1024 * 1024;

    OversizedPeer(Role role, std::uint64_t declared, int frames = 1);
    ~OversizedPeer();

    OversizedPeer(OversizedPeer const&) = delete;
    OversizedPeer& operator=(OversizedPeer const&) = delete;

    /// How much of the frames' bodies went out, once the client has hung up or taken all of it. Fails the test if the
    /// client never spoke.
    [[nodiscard]] std::uint64_t sentWhenDone() const;

private:
    void answerOnce(std::uint64_t declared, int frames);
    bool greet(int peer) const;
    /// False once the client has hung up.
    bool sendFrame(int peer, std::uint64_t declared, bool more);

    Role const m_role;
    int const m_listener;
    std::atomic<std::uint64_t> m_sent = 0;
    std::atomic<bool> m_clientSpoke = false;
    std::atomic<bool> m_done = false;
    std::thread m_thread;
};

/// What the daemon's socket of that role says first on a connection: the greeting of version 3.0 without security, and
/// a READY that names the socket. With 3.0 a subscription comes as a message, which is what a reply waits for.
[[nodiscard]] std::string daemonGreeting(OversizedPeer::Role role);

} // namespace dravo::test
