#include "dravosdk/messenger/ZMQRoutingHelper.h"

#include "dravosdk/messenger/Exceptions.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace dravo::messenger {

void sendRoutedMessage(IConnection& connection, RoutedMessage<zmq::message_t>&& message)
{
    for (; !message.envelope.empty(); message.envelope.pop_front()) {
        connection.send(message.envelope.front(), true);
    }
    zmq::message_t delimiter;
    connection.send(delimiter, true);
    connection.send(message.body, false);
}

ZMQRoutingHelper::ZMQRoutingHelper(ZMQConnection& from, IConnection& to, std::function<void()> reopenTarget)
    : m_from(from)
    , m_to(to)
    , m_reopenTarget(std::move(reopenTarget))
{
}

zmq::pollitem_t ZMQRoutingHelper::pollItem()
{
    return inputPollItem(m_from.socket());
}

void ZMQRoutingHelper::recv()
{
    if (!collect()) {
        return;
    }
    try {
        forward();
    } catch (CommunicationException const&) {
        // The request learns of the loss through its time-out.
    }
    reset();
}

void ZMQRoutingHelper::forward()
{
    auto const frames = m_message.envelope.size();
    try {
        sendRoutedMessage(m_to, std::move(m_message));
    } catch (CommunicationException const&) {
        // A message that went out in part cannot be sent again; one that did not go out at all can.
        if (!m_reopenTarget || m_message.envelope.size() != frames) {
            throw;
        }
        m_reopenTarget();
        sendRoutedMessage(m_to, std::move(m_message));
    }
}

void ZMQRoutingHelper::reset()
{
    m_message = {};
}

bool ZMQRoutingHelper::collect()
{
    // One or more identities, the delimiter, and exactly one body, which may itself be empty.
    constexpr auto delimiterAndBody = 2;
    auto frames = m_from.recv();
    auto const delimiter = std::ranges::find_if(frames, &zmq::message_t::empty);
    if (delimiter == frames.begin() || std::distance(delimiter, frames.end()) != delimiterAndBody) {
        return false;
    }
    std::move(frames.begin(), delimiter, std::back_inserter(m_message.envelope));
    m_message.body = std::move(frames.back());
    return true;
}

} // namespace dravo::messenger
