/*
 * Counts the bytes an exchange moves within a period and tells when a whole period brought too
 * few. The two byte counts feed the period through `moved`, and `crawledUntil` judges it and opens
 * the next. No clock is read here: the caller passes the time in.
 */
#include "libs/httptransport/PaceMeter.h"

namespace qv::httptransport {

PaceMeter::PaceMeter(TransportLimits const& limits, std::uint64_t requestBodySize)
    : m_limits(limits)
    , m_requestBodySize(requestBodySize)
{
}

void PaceMeter::sent(std::uint64_t count, Clock::time_point now)
{
    // Taken before the count is added, so that `moved` can tell the byte that starts the
    // measuring.
    auto const wasMeasuring = measuring();
    m_sent += count;
    moved(wasMeasuring, count, now);
}

void PaceMeter::received(std::uint64_t count, Clock::time_point now)
{
    auto const wasMeasuring = measuring();
    m_received += count;
    moved(wasMeasuring, count, now);
}

bool PaceMeter::crawledUntil(Clock::time_point now)
{
    if (!m_periodStart || now - *m_periodStart < m_limits.slowPeriod) {
        return false;
    }
    // With the default limits this is 1024 * 60 = 61440: 61439 bytes are a crawl, 61440 open a new
    // period.
    auto const expected = static_cast<std::uint64_t>(m_limits.slowestRate) * m_limits.slowPeriod.count();
    if (m_movedInPeriod < expected) {
        return true;
    }
    m_periodStart = now;
    m_movedInPeriod = 0;
    return false;
}

bool PaceMeter::measuring() const
{
    auto const sending = m_sent > 0 && m_sent < m_requestBodySize;
    return sending || m_received > 0;
}

void PaceMeter::moved(bool wasMeasuring, std::uint64_t count, Clock::time_point now)
{
    if (count == 0) {
        return;
    }
    if (!wasMeasuring) {
        m_periodStart = now;
        m_movedInPeriod = 0;
    }
    m_movedInPeriod += count;
    // A body sent whole, and no reply yet: the server thinks.
    if (!measuring()) {
        m_periodStart.reset();
    }
}

} // namespace qv::httptransport
