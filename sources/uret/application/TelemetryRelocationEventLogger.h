#pragma once

#include "uret/application/EventLoggers.h"

namespace qv::cloud::client {

/// Reports each relocation to `GlobalTelemetry`. Safe to call from any thread.
class TelemetryRelocationEventLogger final : public RelocationEventLogger
{
public:
    void log(QString const& packageName, State state, QString const& failureReason) override;

private:
    static void logSucceeded(QString const& packageName);
    static void logFailed(QString const& packageName, QString const& failureReason);
};

} // namespace qv::cloud::client
