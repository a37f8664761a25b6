#pragma once

#include "dravosdk/messenger/ZMQConnection.h"

#include <deque>
#include <functional>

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
    /// `reopenTarget`, when set, makes `to` anew once a message cannot be sent into it, and the message is sent again.
    ZMQRoutingHelper(ZMQConnection& from, IConnection& to, std::function<void()> reopenTarget = {});

    [[nodiscard]] zmq::pollitem_t pollItem();

    /// Forwards the message that is waiting, or drops it if it is malformed or cannot be sent now. Never blocks.
    void recv();

    /// Drops whatever is left of the message that was read last.
    void reset();

private:
    /// Reads the waiting message into `m_message`. False when there is none, or a malformed one.
    [[nodiscard]] bool collect();

    /// Sends the message in whole, or throws `CommunicationException` having sent none of it.
    void forward();

    ZMQConnection& m_from;
    IConnection& m_to;
    std::function<void()> m_reopenTarget;
    RoutedMessage<zmq::message_t> m_message;
};

} // namespace dravo::messenger
