#pragma once

#include "dravosdk/messenger/ISubscriber.h"
#include "dravosdk/messenger/Sockets.h"

#include <string>
#include <vector>

namespace dravo::messenger {

/// The subscription to the daemon's event endpoint. A context holds at most one, and must outlive it.
class Subscriber final : public ISubscriber
{
public:
    /// The daemon need not run yet. Throws `zmq::error_t`.
    Subscriber(zmq::context_t& context, std::string const& endpoint, std::vector<channels::Name> const& channels);
    ~Subscriber() override;

    [[nodiscard]] Event receive() override;
    void cancel() override;

private:
    [[nodiscard]] Frames waitForMessage();

    zmq::context_t& m_context;
    zmq::socket_t m_subscription;
    /// Never read, so that one cancellation fails every later wait.
    zmq::socket_t m_notification;
};

} // namespace dravo::messenger
