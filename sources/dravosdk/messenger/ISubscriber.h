#pragma once

#include "dravosdk/messenger/Channels.h"
#include "dravosdk/messenger/DravoMessageFwd.h"

#include <utility>

namespace dravo::messenger {

/// A source of the daemon's events, read by one thread and cancelled from any.
class ISubscriber
{
public:
    using Event = std::pair<channels::Name, DravoMessage>;

    virtual ~ISubscriber() = default;

    /// Waits for the next event. Throws `UnreadableMessageException` for a bad one, after which it can be called
    /// again, and any other `CommunicationException` when no more will come.
    [[nodiscard]] virtual Event receive() = 0;

    /// Makes a waiting `receive`, and every later one, fail. That holds even if this throws `zmq::error_t`.
    virtual void cancel() = 0;
};

namespace channels {

/// The next event on any channel that the subscriber follows. Fails as `ISubscriber::receive` does.
[[nodiscard]] ISubscriber::Event receive(ISubscriber& subscriber);

} // namespace channels
} // namespace dravo::messenger
