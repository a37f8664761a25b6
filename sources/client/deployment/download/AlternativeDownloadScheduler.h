#pragma once

#include "client/deployment/download/Download.h"
#include "client/deployment/download/DownloadScheduler.h"
#include "client/deployment/download/QueueWorkerThread.h"

#include <boost/filesystem/path.hpp>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace qv::cloud::client {

class Configuration;
class HalvexApi;
class IEasyPAL;
class IProductReinstallationModel;

/// Makes a fresh `Download` for every request and runs it on a thread of its own. Destruction waits for the running
/// download, which only `pauseForQuit` cuts short.
///
/// No two of its locks are ever held together, and none while a download is called or a signal emitted.
class AlternativeDownloadScheduler final : public DownloadScheduler
{
public:
    /// Never returns null.
    using DownloadFactory = std::function<std::shared_ptr<Download>(
        commons::DownloadID const&, DownloadLocationProvider, boost::filesystem::path const& temporaryFolder,
        QString const& proxy, std::shared_ptr<EventContext>)>;

    AlternativeDownloadScheduler(boost::filesystem::path temporaryFolder, DownloadFactory makeDownload,
                                 Configuration const& configuration, IProductReinstallationModel& reinstallations);

    void start(commons::DownloadID const& id, std::shared_ptr<EventContext> context) override;
    void pause(commons::DownloadID const& id) override;
    void cancel(commons::DownloadID const& id) override;
    void setDownloadLocation(QUrl const& location) override;
    [[nodiscard]] bool downloadPathSupportsPreallocation(QUrl const& location) const override;

    /// Emits `invalidDownloadLocation` when the folder does not exist. Safe to call from any thread.
    [[nodiscard]] QUrl downloadLocation();

    /// Whether any download is queued, running or paused. Safe to call from any thread.
    [[nodiscard]] bool isActive() const;

    /// Pauses every download, keeping the partial files, and starts none from now on. Returns at once. Safe to call
    /// from any thread.
    void pauseForQuit();

private:
    using DownloadPointer = std::shared_ptr<Download>;

    void relaySignals(Download const& download);

    /// Each forgets the download last, so that the scheduler stays active until its listeners have taken over.
    /// @{
    void onError(commons::DownloadID const& id, Error const& error);
    void onSuccess(commons::DownloadID const& id, QString const& path);
    void onCanceled(commons::DownloadID const& id);
    /// @}

    /// False when the application is quitting.
    [[nodiscard]] bool remember(commons::DownloadID const& id, DownloadPointer const& download);
    [[nodiscard]] DownloadPointer find(commons::DownloadID const& id) const;
    DownloadPointer forget(commons::DownloadID const& id);
    [[nodiscard]] bool dequeue(commons::DownloadID const& id);

    boost::filesystem::path const m_temporaryFolder;
    DownloadFactory const m_makeDownload;
    Configuration const& m_configuration;
    IProductReinstallationModel& m_reinstallations;

    std::mutex m_locationMutex;
    QUrl m_location;

    mutable std::mutex m_downloadsMutex;
    std::map<commons::DownloadID, DownloadPointer> m_downloads;
    bool m_quitting = false;

    /// An item's earlier downloads, which were paused or have failed. Until the current one has run aria2c, only they
    /// know the partial file, which a cancel has to remove. Used on our own thread alone.
    std::map<commons::DownloadID, std::vector<DownloadPointer>> m_unfinished;

    // Last, so that its thread has ended before anything that a download uses is destroyed.
    QueueWorkerThread<void (*)(DownloadPointer const&), DownloadPointer> m_queue;
};

/// The factory of downloads that aria2c carries out.
[[nodiscard]] AlternativeDownloadScheduler::DownloadFactory aria2DownloadFactory(HalvexApi& api, IEasyPAL& pal);

} // namespace qv::cloud::client
