#pragma once

#include <zmq.hpp>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// The ways in which the client uses a ZeroMQ socket. A signal that interrupts one of them is never a failure.
namespace dravo::messenger {

using Frames = std::vector<zmq::message_t>;

/// The most that one frame from the daemon may hold. Its largest frame is an envelope, a list of every product and
/// sound of an account in some megabytes; its other frames are an identity or a channel's name. ZeroMQ drops the
/// connection of a peer that sends more, at the head of the frame, before it holds any of it, and a request that
/// waited for that reply then times out. ZeroMQ bounds neither the number of a message's frames nor their sum.
inline constexpr std::int64_t largestIncomingFrame = std::int64_t{16} * 1024 * 1024;

/// The most frames that a message from the daemon has, with room to spare: identities, the delimiter and the envelope,
/// or a channel and the envelope.
inline constexpr std::size_t mostFramesOfAMessage = 64;

/// Makes `socket` refuse a frame over `largestIncomingFrame`. For every socket that reads from the daemon.
void limitIncomingFrames(zmq::socket_t& socket);

/// "ZMQ ERROR: " and ZeroMQ's text for an error number.
[[nodiscard]] std::string zmqError(int errorNumber);

/// An in-process address that no other living object has.
[[nodiscard]] std::string inprocAddress(std::string_view prefix, void const* owner);

/// Repeats a ZeroMQ call for as long as signals interrupt it. Even calls that never wait can be interrupted.
template <typename Call>
decltype(auto) uninterrupted(Call&& call)
{
    while (true) {
        try {
            return call();
        } catch (zmq::error_t const& error) {
            if (error.num() != EINTR) {
                throw;
            }
        }
    }
}

[[nodiscard]] zmq::pollitem_t inputPollItem(zmq::socket_t& socket);

/// Reads all frames of the next message, and so never waits for one that does not come. Gives none when no message is
/// waiting. Of a message of more than `mostFramesOfAMessage` frames it keeps one frame past that, so that it reads as
/// malformed, and drops the rest as they are read: a million empty frames would take a hundred times their size here.
/// Throws `zmq::error_t`.
[[nodiscard]] Frames recv(zmq::socket_t& socket);

/// Waits for the next message and returns its first frame. Throws `TimeoutException` or `CommunicationException`.
[[nodiscard]] zmq::message_t receive(zmq::socket_t& socket, std::chrono::milliseconds const& timeout);

/// Makes the PAIR socket bound at `address` readable, from any thread and without blocking. Should even that fail, it
/// shuts the context down, so that whoever polls the socket wakes in any case, and throws `zmq::error_t`.
void sendStopMessage(zmq::context_t& context, std::string const& address);

} // namespace dravo::messenger
