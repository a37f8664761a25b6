#include "dravosdk/messenger/ZMQConnection.h"

#include "dravosdk/messenger/Exceptions.h"

#include <stdexcept>
#include <utility>

namespace dravo::messenger {

ZMQConnection::ZMQConnection(zmq::context_t& context, std::string address, int socketType)
    : m_context(context)
    , m_socketType(socketType)
    , m_address(std::move(address))
    , m_socket(context, socketType)
{
    open();
}

void ZMQConnection::reopen()
{
    m_socket = zmq::socket_t(m_context, m_socketType);
    open();
}

void ZMQConnection::open()
{
    m_socket.set(zmq::sockopt::linger, 0);
    limitIncomingFrames(m_socket);
    switch (m_socketType) {
    case ZMQ_REQ:
    case ZMQ_DEALER:
        uninterrupted([this] { m_socket.connect(m_address); });
        break;
    case ZMQ_ROUTER:
        uninterrupted([this] { m_socket.bind(m_address); });
        break;
    default:
        throw std::runtime_error("Unsupported socket type");
    }
}

zmq::message_t ZMQConnection::receive(std::chrono::milliseconds timeout)
{
    return messenger::receive(m_socket, timeout);
}

void ZMQConnection::send(zmq::message_t& frame, bool more)
{
    // The queue for an absent daemon fills up in the end, and waiting for room would stall the router for good.
    auto const flags = zmq::send_flags::dontwait | (more ? zmq::send_flags::sndmore : zmq::send_flags::none);
    try {
        if (!uninterrupted([&] { return m_socket.send(frame, flags); })) {
            throw CommunicationException("ZMQConnection::send(): Message could not be sent.");
        }
    } catch (zmq::error_t const& error) {
        throw CommunicationException("ZMQConnection::send(): " + zmqError(error.num()));
    }
}

Frames ZMQConnection::recv()
{
    return messenger::recv(m_socket);
}

} // namespace dravo::messenger
