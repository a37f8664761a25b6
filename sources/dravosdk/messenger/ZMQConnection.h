#pragma once

#include "dravosdk/messenger/IConnection.h"
#include "dravosdk/messenger/Sockets.h"

namespace dravo::messenger {

/// A ZeroMQ socket on which neither sending nor closing ever blocks. Used by one thread at a time.
class ZMQConnection final : public IConnection
{
public:
    /// Connects a `ZMQ_REQ` or `ZMQ_DEALER` socket to the address, or binds a `ZMQ_ROUTER` socket to it.
    ZMQConnection(zmq::context_t& context, std::string address, int socketType);

    [[nodiscard]] std::string const& address() const override { return m_address; }
    [[nodiscard]] zmq::message_t receive(std::chrono::milliseconds timeout) override;
    void send(zmq::message_t& frame, bool more) override;

    [[nodiscard]] zmq::socket_t& socket() { return m_socket; }

    /// Closes the socket and makes it anew at the same address. ZeroMQ never again connects a socket whose peer broke
    /// its protocol, as a program that held the daemon's port while the daemon was down may have done.
    void reopen();

    /// All frames of the message that is waiting, if one is.
    [[nodiscard]] Frames recv();

private:
    void open();

    zmq::context_t& m_context;
    int m_socketType;
    std::string m_address;
    zmq::socket_t m_socket;
};

} // namespace dravo::messenger
