#include "client/deployment/notification/NotificationServer.h"

#include <QDebug>

#include <zmq.hpp>

#include <chrono>
#include <cstdint>
#include <string_view>

namespace qv::cloud::client {
namespace {

constexpr auto endpoint = "tcp://127.0.0.1:7865";
constexpr std::string_view productInstallationDoneTopic = "productInstallationDone";

/// How long a subscriber that has stopped reading can delay the application's end.
constexpr std::chrono::milliseconds linger{200};

/// The largest frame that a subscriber may send; a larger one drops its connection before it is read. A subscription
/// is a topic behind a command byte, or behind the command's name from peers of newer versions, and none longer than
/// ours can match anything that we publish. The same bound holds the subscriber's greeting, which names its socket
/// type and may carry properties of its own, so it leaves room for those. Without it the publisher would keep any
/// topic that it is sent, at many times its size.
constexpr std::int64_t largestSubscriberFrame = 256;

} // namespace

struct NotificationServer::Publisher
{
    zmq::context_t context;
    zmq::socket_t socket{context, zmq::socket_type::pub};
};

NotificationServer::NotificationServer()
    : m_publisher(std::make_unique<Publisher>())
{
    m_publisher->socket.set(zmq::sockopt::linger, static_cast<int>(linger.count()));
    // Before the bind, since each connection takes its bounds from the socket as it is accepted.
    m_publisher->socket.set(zmq::sockopt::maxmsgsize, largestSubscriberFrame);
    try {
        m_publisher->socket.bind(endpoint);
    } catch (zmq::error_t const& error) {
        qWarning() << "Installations will not be announced on" << endpoint << "-" << error.what();
    }
}

NotificationServer::~NotificationServer() = default;

void NotificationServer::productInstallationDone(commons::UPID const& upid)
{
    try {
        m_publisher->socket.send(zmq::buffer(productInstallationDoneTopic), zmq::send_flags::sndmore);
        m_publisher->socket.send(zmq::buffer(toString(upid)), zmq::send_flags::none);
    } catch (zmq::error_t const& error) {
        qWarning() << "Could not announce an installation -" << error.what();
    }
}

} // namespace qv::cloud::client
