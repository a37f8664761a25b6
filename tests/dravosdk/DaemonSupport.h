#pragma once

#include "standins/daemon/Daemon.h"

#include <gmock/gmock.h>

#include <cstddef>
#include <string>

namespace dravo::test {

using standins::daemon::Daemon;
using standins::daemon::DravoMessage;

/// An envelope from the message library's text format.
DravoMessage envelope(std::string const& text);

/// The request with that index, once it has arrived. Throws when it never does.
DravoMessage awaitRequest(Daemon const& daemon, std::size_t index);

/// Matches a callable that throws an `Error` with exactly that text.
template <typename Error>
auto Fails(std::string const& text)
{
    return testing::ThrowsMessage<Error>(testing::StrEq(text));
}

inline constexpr auto timeoutText =
    "ZMQMessenger::receive() calling zmq::poll(): ZMQ ERROR: Resource temporarily unavailable";

} // namespace dravo::test
