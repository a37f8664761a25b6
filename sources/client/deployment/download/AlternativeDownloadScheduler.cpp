#include "client/deployment/download/AlternativeDownloadScheduler.h"

#include "client/common/Configuration.h"
#include "client/common/Conversions.h"
#include "client/deployment/aria2w/CommandLine.h"
#include "client/deployment/download/Aria2wDownload.h"
#include "client/deployment/download/Aria2wDownloadHandle.h"
#include "client/productstate/installations/IProductReinstallationModel.h"

#include <QFileInfo>

#include <utility>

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
    if (!remember(id, download)) {
        return;
    }
    m_queue.push(download);
    Q_EMIT enqueued(id);
}

void AlternativeDownloadScheduler::pause(DownloadID const& id)
{
    if (dequeue(id)) {
        Q_EMIT paused(id);
    } else if (auto const download = find(id)) {
        download->pause();
    }
}

void AlternativeDownloadScheduler::cancel(DownloadID const& id)
{
    if (dequeue(id)) {
        Q_EMIT canceled(id);
    }

    // A download that was still queued is told as well, because it sends the usage event.
    if (auto const download = find(id)) {
        download->cancel();
    }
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

    if (!QFileInfo::exists(location.toLocalFile())) {
        Q_EMIT invalidDownloadLocation();
    }
    return location;
}

bool AlternativeDownloadScheduler::isActive() const
{
    std::scoped_lock const lock(m_downloadsMutex);
    return !m_downloads.empty();
}

void AlternativeDownloadScheduler::pauseForQuit()
{
    std::unique_lock lock(m_downloadsMutex);
    m_quitting = true;
    auto const downloads = m_downloads;
    lock.unlock();

    m_queue.clear();
    for (auto const& [id, download] : downloads) {
        download->pause();
    }
}

void AlternativeDownloadScheduler::relaySignals(Download const& download)
{
    // A run that has just ended answers a cancel at once, ahead of its last signals, which are still in our event
    // queue.
    auto const isCanceled = std::make_shared<bool>(false);
    auto const relay = [&]<typename... Arguments>(void (Download::*signal)(Arguments...), auto handler) {
        connect(&download, signal, this, [this, isCanceled, handler](Arguments... arguments) {
            if (!*isCanceled) {
                (this->*handler)(arguments...);
            }
        });
    };

    relay(&Download::started, &DownloadScheduler::started);
    relay(&Download::progress, &DownloadScheduler::progress);
    relay(&Download::paused, &DownloadScheduler::paused);
    relay(&Download::networkProblem, &DownloadScheduler::networkProblem);
    relay(&Download::error, &AlternativeDownloadScheduler::onError);
    relay(&Download::success, &AlternativeDownloadScheduler::onSuccess);
    relay(&Download::canceled, &AlternativeDownloadScheduler::onCanceled);
    connect(&download, &Download::canceled, this, [isCanceled] { *isCanceled = true; });
}

void AlternativeDownloadScheduler::onError(DownloadID const& id, Error const& error)
{
    Q_EMIT failed(id, error, m_reinstallations.isReinstallation(id));
    if (auto download = forget(id)) {
        m_unfinished[id].push_back(std::move(download));
    }
}

void AlternativeDownloadScheduler::onSuccess(DownloadID const& id, QString const& path)
{
    Q_EMIT completed(id, path, m_reinstallations.isReinstallation(id));
    m_unfinished.erase(id);
    forget(id);
}

void AlternativeDownloadScheduler::onCanceled(DownloadID const& id)
{
    for (auto const& download : m_unfinished[id]) {
        download->discardPartialFile();
    }
    m_unfinished.erase(id);

    Q_EMIT canceled(id);
    forget(id);
}

bool AlternativeDownloadScheduler::remember(DownloadID const& id, DownloadPointer const& download)
{
    std::scoped_lock const lock(m_downloadsMutex);
    if (m_quitting) {
        return false;
    }
    if (auto replaced = std::exchange(m_downloads[id], download)) {
        m_unfinished[id].push_back(std::move(replaced));
    }
    return true;
}

AlternativeDownloadScheduler::DownloadPointer AlternativeDownloadScheduler::find(DownloadID const& id) const
{
    std::scoped_lock const lock(m_downloadsMutex);
    auto const entry = m_downloads.find(id);
    return entry != m_downloads.end() ? entry->second : nullptr;
}

AlternativeDownloadScheduler::DownloadPointer AlternativeDownloadScheduler::forget(DownloadID const& id)
{
    std::scoped_lock const lock(m_downloadsMutex);
    auto const entry = m_downloads.extract(id);
    return entry ? entry.mapped() : nullptr;
}

bool AlternativeDownloadScheduler::dequeue(DownloadID const& id)
{
    return m_queue.removeIf([&id](DownloadPointer const& download) { return download->downloadId() == id; });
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
