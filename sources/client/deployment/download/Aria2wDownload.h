#pragma once

#include "client/deployment/aria2w/RunDescription.h"
#include "client/deployment/download/Download.h"
#include "client/deployment/download/DownloadHandle.h"
#include "client/deployment/download/MetalinkCheck.h"
#include "uret/application/tracking/EventContext.h"
#include "uret/application/tracking/Send.h"

#include <boost/filesystem/path.hpp>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>

class QTemporaryFile;

namespace qv::cloud::client {

class HalvexApi;
class IEasyPAL;

/// Fetches a download's metalink from the cloud and has aria2c transfer the file that it describes.
///
/// Its lock is taken before the handle's. The handle calls back under its own lock, so the callbacks never take ours.
class Aria2wDownload final : public Download
{
public:
    using HandleFactory = std::function<std::unique_ptr<DownloadHandle>(
        std::string const& metalinkPath, boost::filesystem::path const& downloadFolder, std::string const& proxy,
        aria2w::SuccessCallback, aria2w::ErrorCallback, aria2w::StoppedCallback, aria2w::ProgressCallback)>;
    using StartEvent = tracking::installation::StartDownloadEvent;
    using EndedEvent = tracking::installation::DownloadEndedEvent;

    /// `context` may be null, and `proxy` empty.
    Aria2wDownload(HalvexApi& api, IEasyPAL& pal, commons::DownloadID const& id, DownloadLocationProvider location,
                   boost::filesystem::path temporaryFolder, QString proxy, std::shared_ptr<EventContext> context,
                   HandleFactory makeHandle,
                   tracking::Sender<StartEvent> sendStartEvent = tracking::defaultSender<StartEvent>(),
                   tracking::Sender<EndedEvent> sendEndedEvent = tracking::defaultSender<EndedEvent>());
    ~Aria2wDownload() override;

    /// A paused download can be started again, a cancelled one cannot. A pause that precedes the first start is meant
    /// for that one, which then returns at once.
    void start() override;
    void pause() override;
    void cancel() override;
    void discardPartialFile() override;

    [[nodiscard]] commons::DownloadID downloadId() const override;
    void setDownloadId(commons::DownloadID const& id) override;
    void setMetalinkURL(std::string const& url) override;

private:
    enum class State
    {
        Idle,
        Preparing,
        Downloading,
    };

    enum class Request
    {
        None,
        Pause,
        Cancel,
    };

    using Lock = std::unique_lock<std::mutex>;

    [[nodiscard]] bool beginRun();
    void endRun();
    /// False when the run is over; `event` then says why, if that was a failure.
    [[nodiscard]] bool prepareTransfer(StartEvent& event);
    [[nodiscard]] std::unique_ptr<DownloadHandle> makeHandle(QString const& metalinkPath,
                                                             boost::filesystem::path const& folder);
    void actualDownload();

    /// Each of these has reported why when it yields nothing.
    /// @{
    [[nodiscard]] std::optional<QString> retrieveMetalink();
    [[nodiscard]] std::optional<std::string> metalinkUrl();
    [[nodiscard]] std::optional<std::string> fetchMetalink(std::string const& url);
    [[nodiscard]] std::optional<QString> writeMetalink(std::string const& document);
    /// @}

    /// Needs the lock.
    void request(Request request);
    /// Ends the run if a pause or a cancel is waiting, and says whether one was.
    [[nodiscard]] bool honourRequest();
    /// Releases the lock.
    void terminate(Lock& lock);
    void waitBeforeRetry();

    void refuseFolder(StartEvent& event, QUrl const& location, QString const& reason);
    /// Hands on what aria2c downloaded, or the checked copy of it where others may have changed it since.
    void deliver(std::string const& path);
    [[nodiscard]] std::optional<boost::filesystem::path> checkedCopyOf(boost::filesystem::path const& file,
                                                                       FileHash const& hash);

    void onSuccess(std::string const& path);
    void onError(aria2w::Error code);
    void onPaused(bool artifactRemoved);
    void emitError(Error const& failure);
    void reportCancellation();

    HalvexApi& m_api;
    IEasyPAL& m_pal;
    commons::DownloadID m_id;
    DownloadLocationProvider const m_location;
    boost::filesystem::path const m_temporaryFolder;
    QString const m_proxy;
    std::shared_ptr<EventContext> const m_context;
    HandleFactory const m_makeHandle;
    tracking::Sender<StartEvent> const m_sendStartEvent;
    tracking::Sender<EndedEvent> const m_sendEndedEvent;
    std::optional<std::string> m_metalinkUrl;
    /// The metalink file of the run under way, removed when the run ends. Only the thread of `start` touches it.
    std::unique_ptr<QTemporaryFile> m_metalink;
    /// The hash of the file that this run's metalink gives, when it gives one that we can check.
    std::optional<FileHash> m_hash;
    /// Where others may change what is downloaded, the hash that its copy must have.
    std::optional<FileHash> m_hashOfCopy;
    /// What aria2c downloaded in this try, once it has.
    std::optional<std::string> m_downloaded;
    std::atomic<bool> m_retry = false;

    std::mutex m_mutex;
    std::condition_variable m_requested;
    std::unique_ptr<DownloadHandle> m_handle;
    State m_state = State::Idle;
    Request m_request = Request::None;
    /// Lets a request cut the wait for the metalink short. Replaced only by the thread that starts a run.
    std::stop_source m_interruption;
    bool m_wasStarted = false;
    bool m_pausedBeforeStart = false;
    bool m_canceled = false;
};

} // namespace qv::cloud::client
