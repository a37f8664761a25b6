#pragma once

#include "libs/commons/DownloadID.h"
#include "uret/application/EventLoggers.h"

#include <QObject>

namespace qv::cloud::client {

class DownloadScheduler;
class ProductDownloadsModel;
struct Error;

/// Tells the download event logger about the scheduler's downloads. Lives on the worker thread.
class DownloadSchedulerTelemetry final : public QObject
{
public:
    DownloadSchedulerTelemetry(DownloadScheduler& scheduler, ProductDownloadsModel& model, DownloadEventLogger& logger);

private:
    void logEnqueued(commons::DownloadID const& id);
    void logStarted(commons::DownloadID const& id);
    void logCompleted(commons::DownloadID const& id, QString const& path, bool isReinstall);
    void logFailed(commons::DownloadID const& id, Error const& error, bool isReinstall);
    void log(commons::DownloadID const& id, DownloadEventLogger::State state, QString const& reason, bool isReinstall);

    ProductDownloadsModel& m_model;
    DownloadEventLogger& m_logger;
};

} // namespace qv::cloud::client
