#include "dravosdk/messenger/Serialization.h"

#include "definition/DRAVOMessage.pb.h"
#include "dravosdk/messenger/Exceptions.h"

#include <utility>

namespace dravo::messenger {

zmq::message_t serialize(DravoMessage const& message)
{
    zmq::message_t frame(message.ByteSizeLong());
    if (!std::in_range<int>(frame.size()) || !message.SerializeToArray(frame.data(), static_cast<int>(frame.size()))) {
        throw CommunicationException("ZMQMessenger::serialize(): Message to be send could not be created.");
    }
    return frame;
}

DravoMessage deserialize(zmq::message_t const& frame)
{
    DravoMessage message;
    if (!std::in_range<int>(frame.size()) || !message.ParseFromArray(frame.data(), static_cast<int>(frame.size()))) {
        throw UnreadableMessageException("ZMQMessenger::deserialize(): Incoming message is corrupt.");
    }
    return message;
}

} // namespace dravo::messenger
