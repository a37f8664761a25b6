/*
 * Forwards to the subscriber; the protobuf header is needed because returning an `Event` by value
 * requires `DravoMessage` to be complete.
 */
#include "dravosdk/messenger/ISubscriber.h"

#include "definition/DRAVOMessage.pb.h"

namespace dravo::messenger::channels {

ISubscriber::Event receive(ISubscriber& subscriber)
{
    return subscriber.receive();
}

} // namespace dravo::messenger::channels
