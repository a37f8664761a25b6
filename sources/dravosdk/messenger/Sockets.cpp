#include "dravosdk/messenger/Sockets.h"

#include "dravosdk/messenger/Exceptions.h"

#include <algorithm>
#include <cstdint>

namespace dravo::messenger {
namespace {

using namespace std::chrono_literals;

/// Sent with its terminating zero.
constexpr char stopMessage[] = "quit";

/// Returns whether the item became ready. An interruption does not start the time-out anew.
bool poll(zmq::pollitem_t& item, std::chrono::milliseconds timeout)
{
    auto const deadline = std::chrono::steady_clock::now() + timeout;
    return uninterrupted([&] {
        auto const left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        return zmq::poll(&item, 1, std::max(left, 0ms)) > 0;
    });
}

} // namespace

void limitIncomingFrames(zmq::socket_t& socket)
{
    socket.set(zmq::sockopt::maxmsgsize, largestIncomingFrame);
}

std::string zmqError(int errorNumber)
{
    return std::string("ZMQ ERROR: ") + zmq_strerror(errorNumber);
}

std::string inprocAddress(std::string_view prefix, void const* owner)
{
    return "inproc://" + std::string(prefix) + std::to_string(reinterpret_cast<std::intptr_t>(owner));
}

zmq::pollitem_t inputPollItem(zmq::socket_t& socket)
{
    return {.socket = socket.handle(), .fd = 0, .events = ZMQ_POLLIN, .revents = 0};
}

Frames recv(zmq::socket_t& socket)
{
    Frames frames;
    for (bool more = true; more;) {
        zmq::message_t frame;
        if (!uninterrupted([&] { return socket.recv(frame, zmq::recv_flags::dontwait); })) {
            return {};
        }
        more = frame.more();
        if (frames.size() <= mostFramesOfAMessage) {
            frames.push_back(std::move(frame));
        }
    }
    return frames;
}

zmq::message_t receive(zmq::socket_t& socket, std::chrono::milliseconds const& timeout)
{
    try {
        auto item = inputPollItem(socket);
        if (!poll(item, timeout)) {
            // A poll that finds nothing sets no error number of its own.
            throw TimeoutException("ZMQMessenger::receive() calling zmq::poll(): " + zmqError(EAGAIN));
        }
        if (!(item.revents & ZMQ_POLLIN)) {
            throw CommunicationException((item.revents & ZMQ_POLLERR)
                                             ? "ZMQMessenger::receive(): Socket error."
                                             : "ZMQMessenger::receive(): Unexpected poll item.");
        }
        auto frames = recv(socket);
        if (frames.empty()) {
            throw CommunicationException("ZMQMessenger::receive(): No Message was received.");
        }
        return std::move(frames.front());
    } catch (zmq::error_t const& error) {
        throw CommunicationException("ZMQMessenger::receive(): " + zmqError(error.num()));
    }
}

void sendStopMessage(zmq::context_t& context, std::string const& address)
{
    try {
        zmq::socket_t sender(context, zmq::socket_type::pair);
        uninterrupted([&] { sender.connect(address); });
        // A PAIR socket refuses every peer but its first, so a repeated stop message has nowhere to go.
        uninterrupted([&] { return sender.send(zmq::buffer(stopMessage), zmq::send_flags::dontwait); });
    } catch (zmq::error_t const&) {
        context.shutdown();
        throw;
    }
}

} // namespace dravo::messenger
