/*
 * Sends one message of exactly the allowed number of frames, one of far more and a short one over
 * an in-process pair, then checks what recv() makes of each in turn.
 */
#include "dravosdk/messenger/Sockets.h"

#include <gmock/gmock.h>

#include <string>

namespace dravo::messenger {
namespace {

TEST(Sockets, KeepNoMoreFramesOfAMessageThanShowThatItIsMalformed)
{
    zmq::context_t context;
    zmq::socket_t sender(context, zmq::socket_type::pair);
    zmq::socket_t receiver(context, zmq::socket_type::pair);
    receiver.bind("inproc://frames");
    sender.connect("inproc://frames");

    for (std::size_t frames : {mostFramesOfAMessage, std::size_t{100'000}}) {
        // Counts from 1 because the closing "last" is a frame too.
        for (std::size_t frame = 1; frame < frames; ++frame) {
            sender.send(zmq::str_buffer(""), zmq::send_flags::sndmore);
        }
        sender.send(zmq::str_buffer("last"));
    }
    sender.send(zmq::str_buffer("next"));

    auto const whole = recv(receiver);
    ASSERT_EQ(whole.size(), mostFramesOfAMessage);
    EXPECT_EQ(whole.back().to_string(), "last");
    // The surplus frames must be read off as well, or the next recv() would start in the middle of
    // this message.
    EXPECT_EQ(recv(receiver).size(), mostFramesOfAMessage + 1);
    auto const next = recv(receiver);
    ASSERT_EQ(next.size(), 1U);
    EXPECT_EQ(next.front().to_string(), "next");
}

} // namespace
} // namespace dravo::messenger
