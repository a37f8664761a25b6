#pragma once

#include "platform/PropertyList.h"
#include "platform/service/Service.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace qv::platform {

/// A client's connection to a privileged service. Safe to call from any thread.
///
/// The connection is made, and the service launched, at the first request. Requests are queued without a time limit.
/// Once the connection is lost it stays so, and every request, pending or later, fails.
class ServiceConnection
{
public:
    /// Gets the reply, or nothing when the request could not travel or the connection was lost.
    using ReplyHandler = std::function<void(std::optional<PropertyMap> reply)>;

    /// What happened to the connection outside any request.
    struct Event
    {
        /// Otherwise the service sent a dictionary that answers no request.
        bool isError = true;
        std::string description;
    };
    using EventHandler = std::function<void(Event const& event)>;

    /// All handlers run on the connection's own thread, and must neither throw nor wait for another reply.
    ServiceConnection(Service service, EventHandler onEvent);
    /// Fails the pending requests.
    ~ServiceConnection();

    ServiceConnection(ServiceConnection const&) = delete;
    ServiceConnection& operator=(ServiceConnection const&) = delete;

    /// Does not block. `onReply` is called exactly once; without one, no reply is asked for.
    void send(PropertyMap request, ReplyHandler onReply);

private:
    class Transport;
    std::shared_ptr<Transport> m_transport;
    std::thread m_thread;
};

} // namespace qv::platform
