#pragma once

#include "dravosdk/messenger/ZMQConnection.h"

#include <deque>

namespace dravo::messenger {

/// A message with its way back. On the wire, an empty delimiter frame stands between the two.
template <typename Frame>
struct RoutedMessage
{
    /// The identities of the sockets that the request passed.
    std::deque<Frame> envelope;
    Frame body;
};

/// Throws `CommunicationException`.
void sendRoutedMessage(IConnection& connection, RoutedMessage<zmq::message_t>&& message);

/// Forwards messages in one direction of the router. Used on the router's thread.
class ZMQRoutingHelper
{
public:
    ZMQRoutingHelper(ZMQConnection& from, IConnection& to);

    [[nodiscard]] zmq::pollitem_t pollItem();

    /// Forwards the message that is waiting, or drops it if it is malformed or cannot be sent now. Never blocks.
    void recv();

    /// Drops whatever is left of the message that was read last.
    void reset();

private:
    /// Reads the waiting message into `m_message`. False when there is none, or a malformed one.
    [[nodiscard]] bool collect();

    ZMQConnection& m_from;
    IConnection& m_to;
    RoutedMessage<zmq::message_t> m_message;
};

} // namespace dravo::messenger
