#pragma once

#include "uret/application/Telemetry.h"

namespace qv::cloud::client {

/// The sink for when nothing is to be reported: it is never enabled and drops everything.
class TelemetryDoNothing final : public Telemetry
{
public:
    void setEnabled(bool) override {}
    [[nodiscard]] bool isEnabled() const override { return false; }

    void log(InstallationEvent const&) override {}
    void log(RelocationEvent const&) override {}
    void log(BatchRelocationEvent const&) override {}
    void log(UsageStatistics const&) override {}
};

} // namespace qv::cloud::client
