/*
 * Reports the end of one product's relocation to `GlobalTelemetry`, and keeps no state between
 * calls.
 */
#include "uret/application/TelemetryRelocationEventLogger.h"

#include "uret/application/GlobalTelemetry.h"

namespace qv::cloud::client {

void TelemetryRelocationEventLogger::log(QString const& packageName, State state, QString const& failureReason)
{
    // Mapped by name because the numbers differ: `Succeeded` is 1 here and 3 in `Telemetry`.
    switch (state) {
    case State::Succeeded:
        // A reason that was passed along with a success is dropped.
        logSucceeded(packageName);
        break;
    case State::Failed:
        logFailed(packageName, failureReason);
        break;
    }
}

void TelemetryRelocationEventLogger::logSucceeded(QString const& packageName)
{
    GlobalTelemetry::instance().log(Telemetry::RelocationEvent{Telemetry::State::Succeeded, {}, packageName});
}

void TelemetryRelocationEventLogger::logFailed(QString const& packageName, QString const& failureReason)
{
    GlobalTelemetry::instance().log(Telemetry::RelocationEvent{Telemetry::State::Failed, failureReason, packageName});
}

} // namespace qv::cloud::client
