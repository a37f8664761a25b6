#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>

namespace standins {

/// A reply that no well-behaved server sends, written byte by byte as a hostile one would.
struct HostileReply
{
    enum class Kind
    {
        /// A status line, then header lines without end.
        EndlessHeaders,
        /// A status line, then one header line without end.
        EndlessHeaderLine,
        /// A chunked body whose first chunk declares `chunkSize` bytes, which then come as fast as they are taken.
        OneHugeChunk,
        /// A body whose Content-Length declares `chunkSize` bytes, which then come as fast as they are taken.
        DeclaredLength,
    };

    Kind kind = Kind::EndlessHeaders;
    std::uint64_t chunkSize = 0;
    int status = 200;
};

/// The path of the request whose head this is, without its origin or query.
[[nodiscard]] std::string requestPath(std::string const& requestHead);

/// Writes `reply` to `socket` until the peer stops taking it, `stopping` is set, or `most` bytes have gone out. Returns
/// how many did.
std::uint64_t sendHostileReply(int socket, HostileReply const& reply, std::uint64_t most,
                               std::atomic<bool> const& stopping);

/// A TCP server on the loopback interface that reads the head of the first request on each connection, and answers it
/// with the hostile reply that `choose` picks for that head; when it picks none, it passes the connection on, head and
/// all, to the HTTP server on the port `behind`, and the two talk through it from then on. So a hostile reply meets
/// only the first request of a connection. It never sends more than `mostEverSent` of a hostile reply, so that a client
/// which never hangs up fails its test instead of hanging it. It accepts on a thread of its own and serves each
/// connection on another; `stop` and the destructor end them all.
class HostileFront
{
public:
    using Choice = std::function<std::optional<HostileReply>(std::string const& requestHead)>;

    static constexpr std::uint64_t mostEverSent = std::uint64_t{1} << 30;

    /// Takes the port, or a free one for 0. Throws `std::runtime_error` if it is in use.
    HostileFront(std::uint16_t port, std::uint16_t behind, Choice choose);
    ~HostileFront();

    HostileFront(HostileFront const&) = delete;
    HostileFront& operator=(HostileFront const&) = delete;

    [[nodiscard]] std::uint16_t port() const { return m_port; }
    [[nodiscard]] std::string url() const;

    /// How many connections have ended, and how much of their hostile replies reached the peer: what the peer's kernel
    /// had acknowledged when each reply ended, whether the peer read it or not. What lay in the server's own send
    /// buffer when the peer hung up never reached it, and does not count.
    [[nodiscard]] std::size_t connectionsEnded() const { return m_ended; }
    [[nodiscard]] std::uint64_t delivered() const { return m_delivered; }

    /// Takes no more connections, ends those under way and waits for their threads.
    void stop();

private:
    void accept();
    void answer(int socket);
    void passOn(int socket, std::string const& received);

    std::uint16_t const m_behind;
    Choice const m_choose;
    int m_listener = -1;
    std::uint16_t m_port = 0;
    std::atomic<bool> m_stopping = false;
    std::atomic<std::size_t> m_ended = 0;
    std::atomic<std::uint64_t> m_delivered = 0;
    std::mutex m_mutex;
    std::set<int> m_sockets;
    std::list<std::thread> m_connections;
    std::thread m_acceptor;
};

/// Answers every request with the same hostile reply.
class HostileServer : public HostileFront
{
public:
    explicit HostileServer(HostileReply reply)
        : HostileFront(0, 0, [reply](std::string const&) { return reply; })
    {
    }
};

} // namespace standins
