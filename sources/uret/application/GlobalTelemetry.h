#pragma once

#include "uret/application/Telemetry.h"
#include "uret/application/TelemetryDoNothing.h"

#include <mutex>

namespace qv::cloud::client {

/// The process-wide way to the application's sink; until one is installed, reports are dropped.
/// Safe to call from any thread: the sink gets one call at a time.
class GlobalTelemetry final : public Telemetry
{
public:
    [[nodiscard]] static GlobalTelemetry& instance();

    /// The caller keeps the sink alive for as long as anything reports, or until `resetTarget`.
    void setTarget(Telemetry& target);
    void resetTarget();

    void setEnabled(bool enabled) override;
    [[nodiscard]] bool isEnabled() const override;

    void log(InstallationEvent const& event) override;
    void log(RelocationEvent const& event) override;
    void log(BatchRelocationEvent const& event) override;
    void log(UsageStatistics const& statistics) override;

private:
    GlobalTelemetry() = default;

    TelemetryDoNothing m_doNothing;
    Telemetry* m_target = &m_doNothing;
    mutable std::mutex m_mutex;
};

} // namespace qv::cloud::client
