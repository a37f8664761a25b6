#include "client/deployment/download/AlternativeDownloadScheduler.h"

#include "client/common/Configuration.h"
#include "client/common/Conversions.h"
#include "client/deployment/aria2w/CommandLine.h"
#include "client/deployment/download/Aria2wDownload.h"
#include "client/deployment/download/Aria2wDownloadHandle.h"
#include "client/productstate/installations/IProductReinstallationModel.h"

#include <QFileInfo>

namespace qv::cloud::client {

using commons::DownloadID;

AlternativeDownloadScheduler::AlternativeDownloadScheduler(boost::filesystem::path temporaryFolder,
                                                           DownloadFactory makeDownload,
                                                           Configuration const& configuration,
                                                           IProductReinstallationModel& reinstallations)
    : m_temporaryFolder(std::move(temporaryFolder))
    , m_makeDownload(std::move(makeDownload))
    , m_configuration(configuration)
    , m_reinstallations(reinstallations)
    , m_queue([](DownloadPointer const& download) { download->start(); })
{
}

void AlternativeDownloadScheduler::start(DownloadID const& id, std::shared_ptr<EventContext> context)
{
    auto const download = m_makeDownload(
        id, [this] { return downloadLocation(); }, m_temporaryFolder, m_configuration.proxyAddress(),
        std::move(context));
    relaySignals(*download);
    {
        std::scoped_lock const lock(m_downloadsMutex);
        m_downloads[id].push_back(download);
    }
    m_queue.push(download);
    Q_EMIT enqueued(id);
}

void AlternativeDownloadScheduler::pause(DownloadID const& id)
{
    if (dequeue(id))
        Q_EMIT paused(id);
    else if (auto const download = find(id))
        download->pause();
}

void AlternativeDownloadScheduler::cancel(DownloadID const& id)
{
    if (dequeue(id))
        Q_EMIT canceled(id);

    // A download that was still queued is told as well, because it sends the usage event.
    if (auto const download = find(id))
        download->cancel();
}

void AlternativeDownloadScheduler::setDownloadLocation(QUrl const& location)
{
    std::scoped_lock const lock(m_locationMutex);
    m_location = location;
}

bool AlternativeDownloadScheduler::downloadPathSupportsPreallocation(QUrl const& location) const
{
    return aria2w::downloadPathSupportsPreallocation(toBoostFilesystemPath(location));
}

QUrl AlternativeDownloadScheduler::downloadLocation()
{
    std::unique_lock lock(m_locationMutex);
    auto location = m_location;
    lock.unlock();

    if (!QFileInfo::exists(location.toLocalFile()))
        Q_EMIT invalidDownloadLocation();
    return location;
}

bool AlternativeDownloadScheduler::isActive() const
{
    std::scoped_lock const lock(m_downloadsMutex);
    return !m_downloads.empty();
}

void AlternativeDownloadScheduler::relaySignals(Download const& download)
{
    connect(&download, &Download::started, this, &DownloadScheduler::started);
    connect(&download, &Download::progress, this, &DownloadScheduler::progress);
    connect(&download, &Download::paused, this, &DownloadScheduler::paused);
    connect(&download, &Download::canceled, this, &DownloadScheduler::canceled);
    connect(&download, &Download::networkProblem, this, &DownloadScheduler::networkProblem);
    connect(&download, &Download::error, this, [this](DownloadID const& id, Error const& error) {
        Q_EMIT failed(id, error, m_reinstallations.isReinstallation(id));
    });
    connect(&download, &Download::success, this, [this](DownloadID const& id, QString const& path) {
        Q_EMIT completed(id, path, m_reinstallations.isReinstallation(id));
    });
    connect(&download, &Download::canceled, this, &AlternativeDownloadScheduler::discardPartialFiles);

    // These come last, so that the scheduler stays active until its listeners have taken the download over.
    connect(&download, &Download::error, this, &AlternativeDownloadScheduler::forget);
    connect(&download, &Download::success, this, &AlternativeDownloadScheduler::forget);
    connect(&download, &Download::canceled, this, &AlternativeDownloadScheduler::forget);
}

bool AlternativeDownloadScheduler::dequeue(DownloadID const& id)
{
    return m_queue.removeIf([&id](DownloadPointer const& download) { return download->downloadId() == id; });
}

AlternativeDownloadScheduler::DownloadPointer AlternativeDownloadScheduler::find(DownloadID const& id) const
{
    std::scoped_lock const lock(m_downloadsMutex);
    auto const entry = m_downloads.find(id);
    return entry != m_downloads.end() ? entry->second.back() : nullptr;
}

void AlternativeDownloadScheduler::discardPartialFiles(DownloadID const& id)
{
    std::unique_lock lock(m_downloadsMutex);
    auto const entry = m_downloads.find(id);
    if (entry == m_downloads.end())
        return;
    // The current download has seen to its own file, and may be signalling from under its lock.
    std::vector const earlier(entry->second.begin(), std::prev(entry->second.end()));
    lock.unlock();

    for (auto const& download : earlier)
        download->discardPartialFile();
}

void AlternativeDownloadScheduler::forget(DownloadID const& id)
{
    std::scoped_lock const lock(m_downloadsMutex);
    m_downloads.erase(id);
}

AlternativeDownloadScheduler::DownloadFactory aria2DownloadFactory(HalvexApi& api, IEasyPAL& pal)
{
    return [&api, &pal](DownloadID const& id, DownloadLocationProvider location,
                        boost::filesystem::path const& temporaryFolder, QString const& proxy,
                        std::shared_ptr<EventContext> context) {
        return std::make_shared<Aria2wDownload>(api, pal, id, std::move(location), temporaryFolder, proxy,
                                                std::move(context), Aria2wDownloadHandle::makeUnique);
    };
}

} // namespace qv::cloud::client
