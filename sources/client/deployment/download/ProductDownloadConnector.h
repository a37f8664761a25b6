#pragma once

#include "client/common/Error.h"
#include "client/deployment/download/RemainingTimeEstimator.h"
#include "libs/commons/DownloadID.h"

#include <QObject>

#include <map>
#include <mutex>

namespace qv::cloud::client {

class DownloadScheduler;
class ProductDownloadsModel;

/// Keeps the state, progress and remaining time in the downloads model in step with the scheduler. Lives on the worker
/// thread.
class ProductDownloadConnector final : public QObject
{
public:
    ProductDownloadConnector(ProductDownloadsModel& model, DownloadScheduler& scheduler);

    /// Makes the download's estimate start afresh.
    void resetPreviousTimes(commons::DownloadID const& id);

private:
    void downloadEnqueued(commons::DownloadID const& id);
    void downloadStarted(commons::DownloadID const& id);
    void downloadProgress(commons::DownloadID const& id, quint64 completedBytes, quint64 totalBytes);
    void downloadCompleted(commons::DownloadID const& id, QString const& path);
    void downloadFailed(commons::DownloadID const& id, Error const& error);
    void downloadPaused(commons::DownloadID const& id);
    void downloadCanceled(commons::DownloadID const& id);
    void downloadHasNetworkProblem(commons::DownloadID const& id);

    [[nodiscard]] std::int64_t estimateSeconds(commons::DownloadID const& id, std::uint64_t remainingBytes);

    ProductDownloadsModel& m_model;
    std::mutex m_mutex;
    std::map<commons::DownloadID, RemainingTimeEstimator> m_estimators;
};

} // namespace qv::cloud::client
