#pragma once

#include "definition/DRAVOMessage.pb.h"
#include "standins/daemon/StateFolder.h"

#include <string>

namespace standins::daemon {

using qv::dravo::daemon::proto::DravoMessage;

/// The envelope's name for its payload, such as "login_request", or "nothing".
[[nodiscard]] std::string kindOf(DravoMessage const& message);

/// What the daemon answers of its own accord. It knows the pings and the session; any other request, and one without
/// a compatible header, is noted as a fault and answered with an error.
[[nodiscard]] DravoMessage standardReply(DravoMessage const& request, StateFolder const& state);

} // namespace standins::daemon
