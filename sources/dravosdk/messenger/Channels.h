#pragma once

#include <zmq.hpp>

#include <cstdint>
#include <string>

namespace dravo::messenger::channels {

/// The topics of the daemon's events. The first frame of an event holds its channel's name as text.
enum class Name : std::uint64_t
{
    UNKNOWN = 0,
    SAMPLES = 1,
    ERRORS = 2,
    INSTALLATION = 3,
    STATUS = 4,
};

[[nodiscard]] std::string toChannelString(Name name);

/// `UNKNOWN` unless the whole frame is a channel's text.
[[nodiscard]] Name toChannelName(zmq::message_t const& frame);

} // namespace dravo::messenger::channels
