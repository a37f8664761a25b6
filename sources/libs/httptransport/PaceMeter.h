#pragma once

#include "libs/httptransport/Transport.h"

#include <chrono>
#include <cstdint>
#include <optional>

namespace qv::httptransport {

/// Whether one exchange keeps to the transport's slowest rate. Part of the transport, not for its callers; only the
/// transport's thread uses it.
///
/// The rate is measured while the exchange goes at the server's pace: from the first byte of the request's body that
/// goes out until its last, and from the first byte of the reply on, its head's included, to its end. Between the two
/// the server has all that it asked for and works out its answer; however long it thinks, it sends nothing, and that
/// silence is the idle time-out's alone to bound. Once the reply has begun it is measured whole, so that a server that
/// sends a head and then dawdles, or interim heads now and then, gains nothing. No redirect is followed, so an
/// exchange has one reply, and its clock starts once. A head reaches the transport line by line, so the reply's first
/// byte is seen with its first whole line; the bytes of a line not yet whole are silence here and to the idle
/// time-out alike.
class PaceMeter
{
public:
    using Clock = std::chrono::steady_clock;

    /// For a request whose body holds `requestBodySize` bytes.
    PaceMeter(TransportLimits const& limits, std::uint64_t requestBodySize);

    /// `count` more bytes of the request's body went out by `now`.
    void sent(std::uint64_t count, Clock::time_point now);
    /// `count` more bytes of the reply, of its head or of its body, arrived by `now`.
    void received(std::uint64_t count, Clock::time_point now);

    /// Whether the period that ends by `now` moved fewer bytes than the slowest rate asks for, both ways together; a
    /// new period begins when it did not. Over a whole period, so that bursts now and then cannot hide a crawl.
    [[nodiscard]] bool crawledUntil(Clock::time_point now);

private:
    [[nodiscard]] bool measuring() const;
    void moved(bool wasMeasuring, std::uint64_t count, Clock::time_point now);

    TransportLimits const m_limits;
    std::uint64_t const m_requestBodySize;
    std::uint64_t m_sent = 0;
    std::uint64_t m_received = 0;
    std::optional<Clock::time_point> m_periodStart;
    std::uint64_t m_movedInPeriod = 0;
};

} // namespace qv::httptransport
