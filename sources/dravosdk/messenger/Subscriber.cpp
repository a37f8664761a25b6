#include "dravosdk/messenger/Subscriber.h"

#include "definition/DRAVOMessage.pb.h"
#include "dravosdk/messenger/Exceptions.h"
#include "dravosdk/messenger/Serialization.h"

#include <array>

namespace dravo::messenger {
namespace {

constexpr auto notificationAddress = "inproc://sub_notify";

/// The channel and the envelope.
constexpr std::size_t framesPerEvent = 2;

} // namespace

Subscriber::Subscriber(zmq::context_t& context, std::string const& endpoint,
                       std::vector<channels::Name> const& channels)
    : m_context(context)
    , m_subscription(context, zmq::socket_type::sub)
    , m_notification(context, zmq::socket_type::pair)
{
    for (auto const channel : channels) {
        m_subscription.set(zmq::sockopt::subscribe, channels::toChannelString(channel));
    }
    m_subscription.set(zmq::sockopt::linger, 0);
    limitIncomingFrames(m_subscription);
    uninterrupted([&] { m_subscription.connect(endpoint); });
    uninterrupted([&] { m_notification.bind(notificationAddress); });
}

Subscriber::~Subscriber()
{
    try {
        cancel();
    } catch (zmq::error_t const&) {
        // The context is now shut down, which cancels just as well.
    }
}

Subscriber::Event Subscriber::receive()
{
    Frames frames;
    try {
        while (frames.size() != framesPerEvent) {
            frames = waitForMessage();
        }
    } catch (zmq::error_t const& error) {
        throw CommunicationException(std::string("Subscriber::receive(): ") + error.what());
    }

    // A subscription matches the beginning of the frame, so a longer text gets this far.
    auto const channel = channels::toChannelName(frames.front());
    if (channel == channels::Name::UNKNOWN) {
        throw UnreadableMessageException("Subscriber::receive(): Channel is not recognized");
    }
    return {channel, deserialize(frames.back())};
}

void Subscriber::cancel()
{
    sendStopMessage(m_context, notificationAddress);
}

Frames Subscriber::waitForMessage()
{
    std::array items{inputPollItem(m_subscription), inputPollItem(m_notification)};
    uninterrupted([&] { return zmq::poll(items); });

    auto const& [subscription, notification] = items;
    if (notification.revents & ZMQ_POLLIN) {
        throw CommunicationException("Subscriber::receive(): Shutdown was requested");
    }
    if (!(subscription.revents & ZMQ_POLLIN)) {
        throw CommunicationException((subscription.revents & ZMQ_POLLERR)
                                         ? "Subscriber::receive(): Unable to poll for messages."
                                         : "Subscriber::receive(): Poll finished on non-existent socket.");
    }
    auto frames = recv(m_subscription);
    if (frames.empty()) {
        throw CommunicationException("Subscriber::receive(): Unable to receive message");
    }
    return frames;
}

} // namespace dravo::messenger
