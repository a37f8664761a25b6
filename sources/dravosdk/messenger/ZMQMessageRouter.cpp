#include "dravosdk/messenger/ZMQMessageRouter.h"

#include <iostream>
#include <utility>

namespace dravo::messenger {

ZMQMessageRouter::ZMQMessageRouter(zmq::context_t& context, std::string frontendAddress, std::string backendEndpoint)
    : m_context(context)
    , m_control(context, zmq::socket_type::pair)
    , m_frontend(context, std::move(frontendAddress), ZMQ_ROUTER)
    , m_backend(context, std::move(backendEndpoint), ZMQ_DEALER)
    // A daemon's socket takes every request while the daemon is down, so one that takes none has been given up on.
    , m_helpers{ZMQRoutingHelper(m_frontend, m_backend, [this] { m_backend.reopen(); }),
                ZMQRoutingHelper(m_backend, m_frontend)}
{
    uninterrupted([this] { m_control.bind(controlAddress()); });
    m_thread = std::thread(&ZMQMessageRouter::onRouterThread, this);
}

ZMQMessageRouter::~ZMQMessageRouter()
{
    try {
        sendStopMessage(m_context, controlAddress());
    } catch (zmq::error_t const&) {
        // The context is now shut down, which ends the thread as well.
    }
    m_thread.join();
}

std::string ZMQMessageRouter::controlAddress() const
{
    return inprocAddress("ZMQMessageRouter_", this);
}

void ZMQMessageRouter::onRouterThread()
{
    while (true) {
        try {
            routeUntilStopped();
            return;
        } catch (zmq::error_t const& error) {
            if (error.num() == ETERM) {
                return; // Every further poll would fail in the same way.
            }
            std::cerr << error.what() << '\n';
        }
    }
}

void ZMQMessageRouter::routeUntilStopped()
{
    while (true) {
        // Made for each round, since the backend's socket may have been made anew.
        std::array items{m_helpers[0].pollItem(), m_helpers[1].pollItem(), inputPollItem(m_control)};
        auto const& control = items.back();
        uninterrupted([&] { return zmq::poll(items); });
        if (control.revents & ZMQ_POLLIN) {
            return;
        }
        for (std::size_t i = 0; i < m_helpers.size(); ++i) {
            if (items[i].revents & ZMQ_POLLIN) {
                m_helpers[i].recv();
            } else if (items[i].revents & ZMQ_POLLERR) {
                std::cerr << "ZMQMessenger::receive(): Socket error.\n";
            }
        }
    }
}

} // namespace dravo::messenger
