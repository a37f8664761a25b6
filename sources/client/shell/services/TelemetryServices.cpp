/*
 * Registers the telemetry sink with the process-wide `GlobalTelemetry` for as long as this object
 * lives.
 */
#include "client/shell/services/TelemetryServices.h"

#include "uret/application/GlobalTelemetry.h"

namespace qv::cloud::client {

TelemetryServices::TelemetryServices(httptransport::Transport& transport)
    : sink(s_clientVersion, transport)
{
    GlobalTelemetry::instance().setTarget(sink);
}

TelemetryServices::~TelemetryServices()
{
    // A destructor's body runs before the members are destroyed, so the target is reset while
    // `sink` still exists.
    GlobalTelemetry::instance().resetTarget();
}

} // namespace qv::cloud::client
