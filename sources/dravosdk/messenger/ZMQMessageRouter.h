#pragma once

#include "dravosdk/messenger/ZMQConnection.h"
#include "dravosdk/messenger/ZMQRoutingHelper.h"

#include <array>
#include <string>
#include <thread>

namespace dravo::messenger {

/// Joins the short-lived sockets of all requests to the one connection with the daemon, on a thread of its own that
/// runs from construction to destruction. While no daemon listens, requests wait in that connection's queue.
class ZMQMessageRouter
{
public:
    /// The context must outlive the router. Throws `zmq::error_t` or `std::system_error`.
    ZMQMessageRouter(zmq::context_t& context, std::string frontendAddress, std::string backendEndpoint);
    ~ZMQMessageRouter();

    ZMQMessageRouter(ZMQMessageRouter const&) = delete;
    ZMQMessageRouter& operator=(ZMQMessageRouter const&) = delete;

private:
    [[nodiscard]] std::string controlAddress() const;
    void onRouterThread();
    void routeUntilStopped();

    zmq::context_t& m_context;
    zmq::socket_t m_control;
    ZMQConnection m_frontend;
    ZMQConnection m_backend;
    std::array<ZMQRoutingHelper, 2> m_helpers;
    std::thread m_thread;
};

} // namespace dravo::messenger
