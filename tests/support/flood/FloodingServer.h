#pragma once

#include "standins/common/LoopbackServer.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace httplib {
class DataSink;
}

namespace qv::test {

/// How a `FloodingServer` overwhelms its client.
enum class Flood
{
    /// Declares 8 GiB in its Content-Length, and sends what it can of them.
    DeclaresEightGibibytes,
    /// Sends chunk after chunk without end.
    NeverEnds,
};

/// Answers every GET and POST with a body far too large for any client to hold, and counts how much of it went out
/// before the client hung up. It stops by itself after `mostEverSent`, so that a client which never hangs up fails
/// its test instead of hanging it.
class FloodingServer
{
public:
    static constexpr std::uint64_t mebibyte = 1024 * 1024;
    static constexpr std::uint64_t mostEverSent = 1024 * mebibyte;
    /// What the sockets between server and client hold besides what the client has taken.
    static constexpr std::uint64_t bytesInTransit = 16 * mebibyte;

    FloodingServer(Flood flood, int status);

    [[nodiscard]] std::uint16_t port() const { return m_server.port(); }
    [[nodiscard]] std::string url() const;

    /// How much of the body went out, once the server has stopped sending. Fails the test if it never stops.
    [[nodiscard]] std::uint64_t sentWhenDone() const;

private:
    bool sendPiece(httplib::DataSink& sink);

    std::string const m_piece;
    std::atomic<std::uint64_t> m_sent = 0;
    std::atomic<bool> m_done = false;
    standins::LoopbackServer m_server;
};

} // namespace qv::test
