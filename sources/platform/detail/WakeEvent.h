#pragma once

#include "platform/detail/SystemCall.h"
#include "platform/files/FileDescriptor.h"

#include <sys/eventfd.h>

namespace qv::platform::detail {

/// Lets any thread wake one that waits in poll().
class WakeEvent
{
public:
    WakeEvent()
        : m_event(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
    {
        if (!m_event) {
            throwLastError("eventfd");
        }
    }

    /// Readable from `signal` until `take`.
    [[nodiscard]] int descriptor() const { return m_event.get(); }

    void signal() const { ::eventfd_write(m_event.get(), 1); }

    /// Whether it had been signalled.
    bool take() const
    {
        eventfd_t count = 0;
        return ::eventfd_read(m_event.get(), &count) == 0;
    }

private:
    FileDescriptor m_event;
};

} // namespace qv::platform::detail
