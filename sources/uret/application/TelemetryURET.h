#pragma once

#include "libs/commons/VersionNumber.h"
#include "uret/Event.h"
#include "uret/application/Telemetry.h"

#include <optional>

namespace qv::httptransport {
class Transport;
}

namespace qv::cloud::client {

/// The sink that reports to the tracking service. Its lifetime is the usage-event library's run, so there is at most
/// one at a time. Create and destroy it on the main thread, after the application object has its name and screens;
/// events may be logged from any thread.
class TelemetryURET final : public Telemetry
{
public:
    /// Reports through `transport`, which outlives the sink.
    TelemetryURET(commons::VersionNumber const& applicationVersion, httptransport::Transport& transport);
    /// Reports the end of the application, with the last statistics.
    ~TelemetryURET() override;

    TelemetryURET(TelemetryURET const&) = delete;
    TelemetryURET& operator=(TelemetryURET const&) = delete;

    void setEnabled(bool enabled) override;
    [[nodiscard]] bool isEnabled() const override;

    void log(InstallationEvent const& event) override;
    void log(RelocationEvent const& event) override;
    void log(BatchRelocationEvent const& event) override;
    /// Kept for the final event. Main thread only.
    void log(UsageStatistics const& statistics) override;

    void log(uret::Event const& event);

private:
    std::optional<UsageStatistics> m_lastStatistics;
};

} // namespace qv::cloud::client
