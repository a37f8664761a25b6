#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

namespace qv::test {

/// A TCP listener on the loopback interface, held by a process of another user: it takes every connection, writes
/// `greeting` into each and counts the connections and every byte that reaches it, until the object is destroyed. The
/// process needs the administrator's rights to become that user, as the tests have them.
class ListenerOfAnotherUser
{
public:
    /// Nobody's user, which owns nothing of ours.
    static constexpr unsigned user = 65534;

    /// What the listener does with a connection. Each that it takes is greeted.
    enum class Manner
    {
        /// Takes it at once and keeps it.
        TakesAtOnce,
        /// Takes it only once the first bytes have come, which leaves the kernel holding it half made until then,
        /// with no user of its own.
        TakesOnceBytesCome,
        /// Takes it at once and hangs up.
        HangsUpAtOnce,
    };

    /// Port 0 takes a free one. Throws `std::runtime_error` when the port cannot be had.
    explicit ListenerOfAnotherUser(std::uint16_t port = 0, std::string greeting = {},
                                   Manner manner = Manner::TakesAtOnce);
    ~ListenerOfAnotherUser();

    ListenerOfAnotherUser(ListenerOfAnotherUser const&) = delete;
    ListenerOfAnotherUser& operator=(ListenerOfAnotherUser const&) = delete;

    [[nodiscard]] std::uint16_t port() const;
    [[nodiscard]] std::uint64_t connections() const;
    [[nodiscard]] std::uint64_t bytesReceived() const;

    /// What the two processes share.
    struct Tally;

private:
    void end();

    Tally* m_tally = nullptr;
    pid_t m_process = -1;
};

} // namespace qv::test
