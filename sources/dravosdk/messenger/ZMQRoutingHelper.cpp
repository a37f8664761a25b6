#include "dravosdk/messenger/ZMQRoutingHelper.h"

#include "dravosdk/messenger/Exceptions.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

namespace dravo::messenger {
namespace {

/// Accepts one or more identities, the delimiter, and exactly one body, which may itself be empty.
std::optional<RoutedMessage<zmq::message_t>> toRoutedMessage(Frames frames)
{
    constexpr auto delimiterAndBody = 2;
    auto const delimiter = std::ranges::find_if(frames, &zmq::message_t::empty);
    if (delimiter == frames.begin() || std::distance(delimiter, frames.end()) != delimiterAndBody) {
        return std::nullopt;
    }
    RoutedMessage<zmq::message_t> message;
    std::move(frames.begin(), delimiter, std::back_inserter(message.envelope));
    message.body = std::move(frames.back());
    return message;
}

} // namespace

void sendRoutedMessage(IConnection& connection, RoutedMessage<zmq::message_t>&& message)
{
    for (; !message.envelope.empty(); message.envelope.pop_front()) {
        connection.send(message.envelope.front(), true);
    }
    zmq::message_t delimiter;
    connection.send(delimiter, true);
    connection.send(message.body, false);
}

ZMQRoutingHelper::ZMQRoutingHelper(ZMQConnection& from, IConnection& to)
    : m_from(from)
    , m_to(to)
{
}

zmq::pollitem_t ZMQRoutingHelper::pollItem()
{
    return inputPollItem(m_from.socket());
}

void ZMQRoutingHelper::recv()
{
    auto message = toRoutedMessage(m_from.recv());
    if (!message) {
        return;
    }
    try {
        sendRoutedMessage(m_to, std::move(*message));
    } catch (CommunicationException const&) {
        // The request learns of the loss through its time-out.
    }
}

} // namespace dravo::messenger
