#include "client/deployment/download/ProductDownloadConnector.h"

#include "client/deployment/download/DownloadScheduler.h"
#include "client/productstate/downloads/ProductDownloadsModel.h"

#include <algorithm>

namespace qv::cloud::client {

using commons::DownloadID;

ProductDownloadConnector::ProductDownloadConnector(ProductDownloadsModel& model, DownloadScheduler& scheduler)
    : m_model(model)
{
    connect(&scheduler, &DownloadScheduler::enqueued, this, &ProductDownloadConnector::downloadEnqueued);
    connect(&scheduler, &DownloadScheduler::started, this, &ProductDownloadConnector::downloadStarted);
    connect(&scheduler, &DownloadScheduler::progress, this, &ProductDownloadConnector::downloadProgress);
    connect(&scheduler, &DownloadScheduler::completed, this, &ProductDownloadConnector::downloadCompleted);
    connect(&scheduler, &DownloadScheduler::failed, this, &ProductDownloadConnector::downloadFailed);
    connect(&scheduler, &DownloadScheduler::paused, this, &ProductDownloadConnector::downloadPaused);
    connect(&scheduler, &DownloadScheduler::canceled, this, &ProductDownloadConnector::downloadCanceled);
    connect(&scheduler, &DownloadScheduler::networkProblem, this, &ProductDownloadConnector::downloadHasNetworkProblem);
}

void ProductDownloadConnector::resetPreviousTimes(DownloadID const& id)
{
    std::scoped_lock const lock(m_mutex);
    m_estimators.erase(id);
}

void ProductDownloadConnector::downloadEnqueued(DownloadID const& id)
{
    m_model.setDownloadState(id, ProductDownload::Queued);
}

void ProductDownloadConnector::downloadStarted(DownloadID const& id)
{
    resetPreviousTimes(id);
    m_model.setDownloadState(id, ProductDownload::Active);
}

void ProductDownloadConnector::downloadProgress(DownloadID const& id, quint64 completedBytes, quint64 totalBytes)
{
    // aria2c reports a total of 0 while it does not know the size.
    auto const remainingBytes = totalBytes - std::min(completedBytes, totalBytes);
    m_model.updateDownloadProgress(id, estimateSeconds(id, remainingBytes), remainingBytes,
                                   progressFraction(completedBytes, totalBytes));
}

void ProductDownloadConnector::downloadCompleted(DownloadID const& id, QString const& path)
{
    m_model.setActualPathToDownloadedFile(id, path);
    m_model.setDownloadState(id, ProductDownload::Complete);
}

void ProductDownloadConnector::downloadFailed(DownloadID const& id, Error const& error)
{
    m_model.setDownloadState(id, ProductDownload::Failed, error);
}

void ProductDownloadConnector::downloadPaused(DownloadID const& id)
{
    resetPreviousTimes(id);
    m_model.setDownloadState(id, ProductDownload::Paused);
}

void ProductDownloadConnector::downloadCanceled(DownloadID const& id)
{
    resetPreviousTimes(id);
    m_model.resetDownloadProgress(id);
    m_model.setDownloadState(id, ProductDownload::Idle);
}

void ProductDownloadConnector::downloadHasNetworkProblem(DownloadID const& id)
{
    resetPreviousTimes(id);
    m_model.setDownloadState(id, ProductDownload::Problem);
}

std::int64_t ProductDownloadConnector::estimateSeconds(DownloadID const& id, std::uint64_t remainingBytes)
{
    std::scoped_lock const lock(m_mutex);
    return m_estimators[id].addReport(RemainingTimeEstimator::Clock::now(), remainingBytes);
}

} // namespace qv::cloud::client
