#pragma once

#include "definition/DRAVOMessage.pb.h"
#include "dravosdk/messenger/DravoMessageFwd.h"

#include <cstdint>

namespace qv::dravo::daemon {

/// The next number of the process-wide task counter, which starts at 1 and wraps to 0. Safe to call from any thread.
[[nodiscard]] std::uint16_t newTaskId();

/// An envelope with our protocol version, a new task id and no payload.
[[nodiscard]] proto::DravoMessage makeDravoMessage();

} // namespace qv::dravo::daemon

namespace dravo {

namespace proto = qv::dravo::daemon::proto;

namespace messenger {

/// Throws `dravo::Exception` for an envelope of another major version. One without a version passes.
void checkProtocolVersion(DravoMessage const& message);

/// Takes one kind of payload out of an envelope. `OnOtherCase` throws for an envelope that holds anything else.
template <typename Payload, void (*OnOtherCase)(DravoMessage const&)>
struct PayloadParser
{
    DravoMessage::MessageTypeCase messageCase;
    Payload const& (DravoMessage::*payload)() const;

    Payload operator()(DravoMessage const& message) const
    {
        checkProtocolVersion(message);
        if (message.message_type_case() != messageCase) {
            OnOtherCase(message);
        }
        return (message.*payload)();
    }
};

} // namespace messenger
} // namespace dravo
