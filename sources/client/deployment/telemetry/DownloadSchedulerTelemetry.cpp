#include "client/deployment/telemetry/DownloadSchedulerTelemetry.h"

#include "client/deployment/download/DownloadScheduler.h"
#include "client/deployment/telemetry/EventLoggerUpdates.h"
#include "client/productstate/downloads/ProductDownloadsModel.h"

namespace qv::cloud::client {

using commons::DownloadID;
using State = DownloadEventLogger::State;

DownloadSchedulerTelemetry::DownloadSchedulerTelemetry(DownloadScheduler& scheduler, ProductDownloadsModel& model,
                                                       DownloadEventLogger& logger)
    : m_model(model)
    , m_logger(logger)
{
    connect(&scheduler, &DownloadScheduler::enqueued, this, &DownloadSchedulerTelemetry::logEnqueued);
    connect(&scheduler, &DownloadScheduler::started, this, &DownloadSchedulerTelemetry::logStarted);
    connect(&scheduler, &DownloadScheduler::completed, this, &DownloadSchedulerTelemetry::logCompleted);
    connect(&scheduler, &DownloadScheduler::failed, this, &DownloadSchedulerTelemetry::logFailed);
}

void DownloadSchedulerTelemetry::logEnqueued(DownloadID const& id)
{
    log(id, State::Enqueued, {}, false);
}

void DownloadSchedulerTelemetry::logStarted(DownloadID const& id)
{
    log(id, State::Started, {}, false);
}

void DownloadSchedulerTelemetry::logCompleted(DownloadID const& id, QString const& /*path*/, bool isReinstall)
{
    log(id, State::Succeeded, {}, isReinstall);
}

void DownloadSchedulerTelemetry::logFailed(DownloadID const& id, Error const& error, bool isReinstall)
{
    log(id, State::Failed, loggedFailureReason(error), isReinstall);
}

void DownloadSchedulerTelemetry::log(DownloadID const& id, State state, QString const& reason, bool isReinstall)
{
    updateDownloadEventLogger(m_logger, m_model.getProductDownloadByID(id), isReinstall);
    m_logger.log(state, reason);
}

} // namespace qv::cloud::client
