#pragma once

#include "uret/application/EventLoggers.h"

namespace qv::cloud::client {

/// Reports each batch of relocations to `GlobalTelemetry`. Safe to call from any thread.
class TelemetryBatchRelocationEventLogger final : public BatchRelocationEventLogger
{
public:
    void log(State const& state, std::uint32_t failedCount, std::uint32_t succeededCount) override;
};

} // namespace qv::cloud::client
