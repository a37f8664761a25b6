/*
 * Checks how cancel() and receive() of a Subscriber work together. Once cancelled, receive() must
 * throw, be it after repeated cancelling, in a context with no room for another socket or facing a
 * publisher of oversized frames.
 */
#include "dravosdk/messenger/Subscriber.h"

#include "dravosdk/messenger/Exceptions.h"
#include "tests/dravosdk/DaemonSupport.h"
#include "tests/dravosdk/messenger/OversizedPeer.h"

namespace dravo::test {
namespace {

using namespace messenger;

TEST(Subscriber, StaysCancelledHoweverOftenItIsCancelled)
{
    zmq::context_t context;
    Subscriber subscriber(context, Daemon::eventEndpoint, {channels::Name::STATUS});

    // The later rounds show that a receive() which has already reported the shutdown does not use
    // it up.
    for (int round = 0; round < 3; ++round) {
        subscriber.cancel();
        EXPECT_THAT([&] { (void)subscriber.receive(); },
                    Fails<CommunicationException>("Subscriber::receive(): Shutdown was requested"));
    }
}

TEST(Subscriber, IsCancelledEvenWhenNoSocketIsLeftToSaySo)
{
    constexpr int ioThreads = 1;
    constexpr int socketsOfASubscriber = 2;
    zmq::context_t context(ioThreads, socketsOfASubscriber);
    Subscriber subscriber(context, Daemon::eventEndpoint, {channels::Name::STATUS});

    EXPECT_THROW(subscriber.cancel(), zmq::error_t);
    // cancel() threw, yet it must still have taken effect: receive() ends with the context's
    // termination, not with the usual shutdown message.
    EXPECT_THAT([&] { (void)subscriber.receive(); },
                Fails<CommunicationException>("Subscriber::receive(): Context was terminated"));
}

TEST(Subscriber, TakesNoFrameLargerThanTheDaemonsMessagesNeed)
{
    constexpr std::uint64_t mebibyte = 1024 * 1024;
    for (auto const frames : {1, 16}) {
        SCOPED_TRACE(frames);
        zmq::context_t context;
        OversizedPeer const daemon{OversizedPeer::Role::Publisher, 250 * mebibyte, frames};
        Subscriber subscriber(context, Daemon::eventEndpoint, {channels::Name::STATUS});

        EXPECT_LT(daemon.sentWhenDone(), OversizedPeer::bytesInTransit) << "refused at the head of the first frame";
        // The refused frame must neither come out as a message nor replace the shutdown as the
        // reason that receive() gives.
        subscriber.cancel();
        EXPECT_THAT([&] { (void)subscriber.receive(); },
                    Fails<CommunicationException>("Subscriber::receive(): Shutdown was requested"));
    }
}

} // namespace
} // namespace dravo::test
