#pragma once

#include "dravosdk/messenger/DravoMessageFwd.h"

#include <zmq.hpp>

namespace dravo::messenger {

/// Throws `CommunicationException`, or `zmq::error_t` when the frame cannot be allocated.
[[nodiscard]] zmq::message_t serialize(DravoMessage const& message);

/// Throws `UnreadableMessageException`.
[[nodiscard]] DravoMessage deserialize(zmq::message_t const& frame);

} // namespace dravo::messenger
