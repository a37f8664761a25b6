#pragma once

#include "uret/application/tracking/Send.h"

#include <type_traits>
#include <utility>

namespace tracking {

/// Sends a record exactly once, whichever way an operation ends: at `send`, or else when the guard goes out of scope.
/// Until then the operation can fill in how it went. The sender must be set, and must not throw from the destructor.
template <typename Record>
class EventGuard
{
public:
    EventGuard(Record record, std::type_identity_t<Sender<Record>> sender)
        : m_record(std::move(record))
        , m_sender(std::move(sender))
    {
    }

    ~EventGuard() { send(); }

    EventGuard(EventGuard const&) = delete;
    EventGuard& operator=(EventGuard const&) = delete;

    [[nodiscard]] Record& event() { return m_record; }

    void send()
    {
        if (!std::exchange(m_dismissed, true)) {
            m_sender(m_record);
        }
    }

    /// Nothing is sent from now on.
    void dismiss() { m_dismissed = true; }

private:
    Record m_record;
    Sender<Record> m_sender;
    bool m_dismissed = false;
};

} // namespace tracking
