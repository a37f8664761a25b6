/*
 * Declares `DravoMessage` without its protobuf header, which code that needs the complete type
 * must include itself.
 */
#pragma once

namespace qv::dravo::daemon::proto {
class DravoMessage;
}

namespace dravo::messenger {
using qv::dravo::daemon::proto::DravoMessage;
}
