#pragma once

#include "libs/httptransport/Transport.h"

#include <pplx/pplxtasks.h>

#include <cstddef>
#include <cstdint>
#include <functional>

namespace qv::httptasks {

/// What a caller does with the reply as it arrives, on the transport's thread: as `httptransport::Receiver` says.
struct ReplyHandlers
{
    std::function<bool(httptransport::Head head)> head;
    std::function<bool(std::uint8_t const* bytes, std::size_t count)> body;
};

/// Sends `request` through `transport` as a task: cancelling `token` cancels the exchange, and the task yields how it
/// ended, as `Cancelled` whenever `token` was cancelled before a failure, whatever failure the transport made of it; a
/// reply that arrived whole is yielded as such. Throws as `Transport::send` does. The one road from the cloud client
/// and the usage-event library to the transport.
[[nodiscard]] pplx::task<httptransport::Outcome> sendAsTask(httptransport::Transport& transport,
                                                            httptransport::Request request, ReplyHandlers handlers,
                                                            pplx::cancellation_token const& token);

} // namespace qv::httptasks
