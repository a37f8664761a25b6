#pragma once

#include <zmq.hpp>

#include <chrono>
#include <string>

namespace dravo::messenger {

/// One socket, used by one thread at a time.
class IConnection
{
public:
    [[nodiscard]] virtual std::string const& address() const = 0;

    /// Throws `TimeoutException` when nothing arrives in time, else `CommunicationException`.
    [[nodiscard]] virtual zmq::message_t receive(std::chrono::milliseconds timeout) = 0;

    /// `more` says that further frames of the same message follow. Throws `CommunicationException`.
    virtual void send(zmq::message_t& frame, bool more) = 0;

    virtual ~IConnection() = default;
};

} // namespace dravo::messenger
