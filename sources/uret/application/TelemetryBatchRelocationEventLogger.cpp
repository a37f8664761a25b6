/*
 * Passes the result of a batch on to `GlobalTelemetry` with both counts unchanged, and keeps no
 * state.
 */
#include "uret/application/TelemetryBatchRelocationEventLogger.h"

#include "uret/application/GlobalTelemetry.h"

namespace qv::cloud::client {

void TelemetryBatchRelocationEventLogger::log(State const& state, std::uint32_t failedCount,
                                              std::uint32_t succeededCount)
{
    auto const report = [&](Telemetry::State outcome) {
        GlobalTelemetry::instance().log(Telemetry::BatchRelocationEvent{outcome, failedCount, succeededCount});
    };

    // The two enums number their states differently, so each is mapped by name: `Failed` is 2 here
    // and 5 in `Telemetry`, where 2 means `Started`.
    switch (state) {
    case State::Succeeded:
        report(Telemetry::State::Succeeded);
        break;
    case State::PartiallySucceeded:
        report(Telemetry::State::PartiallySucceeded);
        break;
    case State::Failed:
        report(Telemetry::State::Failed);
        break;
    }
}

} // namespace qv::cloud::client
