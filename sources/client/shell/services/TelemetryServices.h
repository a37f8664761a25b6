#pragma once

#include "client/common/ClientVersion.h"
#include "client/viewmodels/usage/UsageLogModel.h"
#include "uret/application/TelemetryBatchRelocationEventLogger.h"
#include "uret/application/TelemetryPhaseEventLogger.h"
#include "uret/application/TelemetryRelocationEventLogger.h"
#include "uret/application/TelemetryURET.h"

#include <QElapsedTimer>

namespace qv::cloud::client {

/// The usage telemetry. Built first and destroyed last, since everything else may report to it.
struct TelemetryServices
{
    /// Reports through `transport`, which outlives the telemetry.
    explicit TelemetryServices(httptransport::Transport& transport);
    ~TelemetryServices();

    TelemetryURET sink;

    TelemetryDownloadEventLogger<QElapsedTimer> productDownloads;
    TelemetryDownloadEventLogger<QElapsedTimer> selfUpdateDownloads;
    TelemetryInstallationEventLogger<QElapsedTimer> productInstallations;
    TelemetryInstallationEventLogger<QElapsedTimer> contentInstallations;
    TelemetryRelocationEventLogger relocations;
    TelemetryBatchRelocationEventLogger batchRelocations;
    UsageLogModel usage;
};

} // namespace qv::cloud::client
