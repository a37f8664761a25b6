/*
 * Runs one download as a blocking sequence: check the folder, fetch and vet a metalink, let the
 * handle transfer the file, then announce that file or a checked private copy of it. The sequence
 * belongs to the thread inside `start`, while `pause` and `cancel` leave a request under `m_mutex`
 * and wake or stop what that thread is waiting for. The thread looks for a request between its
 * steps and answers it through `terminate`. The handle's callbacks leave their results in
 * `m_downloaded` and `m_retry`, which `actualDownload` reads once the handle has returned.
 */
#include "client/deployment/download/Aria2wDownload.h"

#include "client/cloud/api/HalvexApi.h"
#include "client/common/Conversions.h"
#include "client/common/FileLocations.h"
#include "client/common/LoggingCategories.h"
#include "client/deployment/download/MetalinkCheck.h"
#include "client/productlibrary/IEasyPAL.h"
#include "platform/files/FileDigest.h"
#include "platform/files/Files.h"
#include "platform/files/Folder.h"
#include "platform/files/RegularFile.h"
#include "uret/application/tracking/EventGuard.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryFile>

#include <boost/filesystem/operations.hpp>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <utility>

namespace qv::cloud::client {
namespace {

// The longest pause between two tries. The number of tries has no limit, and a request ends the
// pause early.
constexpr std::chrono::seconds retryDelay{1};

// Decides between trying again and giving up: a code listed here is retried without limit, any
// other ends the run with an error. A code that cannot clear up by itself would loop here until
// the user steps in.
bool isNetworkProblem(aria2w::Error code)
{
    return code == aria2w::Error::Timeout || code == aria2w::Error::NameResolutionFailed;
}

namespace fs = boost::filesystem;

constexpr auto invalidLocation = "Invalid download location";

void markFailed(Aria2wDownload::StartEvent& event, char const* reason)
{
    event.success = false;
    event.failure_reason = reason;
}

/// In lower-case hexadecimal digits, of the copy at `file` as it is opened; empty when it cannot be read.
std::string digitsOf(fs::path const& file, HashAlgorithm algorithm)
{
    auto const copy = platform::openRegularFile(file, platform::FileAccess::Read);
    return (copy ? platform::digestOf(copy, algorithm) : std::nullopt).value_or(std::string());
}

/// A copy of what `source` holds, under `name` in a new folder inside `temporaryFolder` that only we may enter; nothing
/// with the reason in `errno`.
std::optional<fs::path> privateCopyOf(platform::FileDescriptor const& source, std::string const& name,
                                      fs::path const& temporaryFolder)
{
    auto const temporary = platform::Folder::open(temporaryFolder);
    // Yields the new folder's name and the opened folder itself. The copy is written through the
    // opened folder, and the name serves to build paths.
    auto const made = temporary ? temporary->makePrivate("download-") : std::nullopt;
    if (!made) {
        return std::nullopt;
    }
    constexpr bool replace = false;
    if (!made->second.writeFile(name, source, replace, platform::ownerOnly)) {
        // The cleanup below may overwrite `errno`, which the caller turns into the text of its
        // error.
        auto const error = errno;
        boost::system::error_code ignored;
        fs::remove_all(temporaryFolder / made->first, ignored);
        errno = error;
        return std::nullopt;
    }
    return temporaryFolder / made->first / name;
}

} // namespace

// `api` and `pal` are kept as references and must outlive this object. `location` is stored, not
// asked, so a change of folder takes effect at the next start.
Aria2wDownload::Aria2wDownload(HalvexApi& api, IEasyPAL& pal, commons::DownloadID const& id,
                               DownloadLocationProvider location, boost::filesystem::path temporaryFolder,
                               QString proxy, std::shared_ptr<EventContext> context, HandleFactory makeHandle,
                               tracking::Sender<StartEvent> sendStartEvent, tracking::Sender<EndedEvent> sendEndedEvent)
    : m_api(api)
    , m_pal(pal)
    , m_id(id)
    , m_location(std::move(location))
    , m_temporaryFolder(std::move(temporaryFolder))
    , m_proxy(std::move(proxy))
    , m_context(std::move(context))
    , m_makeHandle(std::move(makeHandle))
    , m_sendStartEvent(std::move(sendStartEvent))
    , m_sendEndedEvent(std::move(sendEndedEvent))
{
}

// Defined here because the header only declares `QTemporaryFile`, and destroying its `unique_ptr`
// needs the full type.
Aria2wDownload::~Aria2wDownload() = default;

void Aria2wDownload::start()
{
    tracking::EventGuard startEvent(
        StartEvent{.success = true,
                   .failure_reason = {},
                   .installation_id = m_context ? m_context->installationId : boost::uuids::uuid{}},
        m_sendStartEvent);
    if (!beginRun()) {
        return;
    }
    // Set up only after `beginRun` has agreed: a start that is refused because another run is
    // under way must not reset that run's state and files.
    auto const leaveIdle = qScopeGuard([this] { endRun(); });

    Q_EMIT started(m_id);
    qCDebug(lcProductDownload).noquote() << "Performing pre-download checks" << toQString(m_id);
    try {
        if (!prepareTransfer(startEvent.event())) {
            return;
        }
        // Sent before the transfer, because `actualDownload` blocks until the transfer is over.
        startEvent.send();
        actualDownload();
    } catch (std::exception const& exception) {
        markFailed(startEvent.event(), exception.what());
        emitError(makeError(QStringLiteral("Download failed: %1").arg(QString::fromUtf8(exception.what()))));
    }
}

void Aria2wDownload::pause()
{
    qCDebug(lcProductDownload).noquote() << "Pausing download (aria2c)" << toQString(m_id);

    Lock lock(m_mutex);
    if (m_context) {
        m_context->wasPaused = true;
    }
    // A pending cancel wins. Overwriting it with a pause would announce a paused download whose
    // file was meant to go.
    if (m_request == Request::Cancel) {
        return;
    }
    // True only before the first start. With pause, start, start: the pause sets this, the first
    // start uses it up and returns, and the second one runs.
    m_pausedBeforeStart = !m_wasStarted;
    request(Request::Pause);

    // While preparing, neither branch applies: the request alone is enough, since the preparing
    // thread finds it at its next check and emits the signal itself.
    if (m_state == State::Downloading) {
        m_handle->stop();
    } else if (m_state == State::Idle) {
        terminate(lock);
    }
}

void Aria2wDownload::cancel()
{
    qCDebug(lcProductDownload).noquote() << "Cancelling download (aria2c)" << toQString(m_id);
    // Must come before the lock below, because it takes the same mutex, which is not recursive.
    reportCancellation();

    Lock lock(m_mutex);
    // Nothing clears this again, so `beginRun` turns down every later start.
    m_canceled = true;
    request(Request::Cancel);

    // Tested before the handle, because `m_handle` may still be the one of an earlier, paused run.
    // The preparing thread answers this request itself.
    if (m_state == State::Preparing) {
        return;
    }
    // Also reached when idle after a pause: the handle was kept so that its partial file can still
    // be removed. Without a handle nothing has been transferred, and the signal comes straight
    // from this call.
    if (m_handle) {
        m_handle->stopAndRemoveArtifact();
    } else {
        terminate(lock);
    }
}

void Aria2wDownload::discardPartialFile()
{
    Lock const lock(m_mutex);
    if (m_state != State::Idle || !m_handle) {
        return;
    }
    // `onPaused` would otherwise emit a signal if the handle calls it. `m_canceled` stays
    // untouched, so the download can still be started again.
    QSignalBlocker const silence(this);
    m_handle->stopAndRemoveArtifact();
}

commons::DownloadID Aria2wDownload::downloadId() const
{
    return m_id;
}

void Aria2wDownload::setDownloadId(commons::DownloadID const& id)
{
    m_id = id;
}

void Aria2wDownload::setMetalinkURL(std::string const& url)
{
    m_metalinkUrl = url;
}

bool Aria2wDownload::beginRun()
{
    Lock const lock(m_mutex);
    // Set even if this start is refused below, so that a later pause no longer counts as one that
    // precedes the first start.
    m_wasStarted = true;
    // A request can land when the scheduler has taken the download from its queue, but not started it yet.
    if (m_state != State::Idle || m_canceled || std::exchange(m_pausedBeforeStart, false)) {
        return false;
    }

    m_state = State::Preparing;
    // A pause that stopped a running handle is answered by `onPaused`, which leaves the request in
    // place. Left here, it would end the new run at once.
    m_request = Request::None;
    // A stop source stays stopped once it was asked to stop, so a run that follows a pause needs a
    // fresh one, or its metalink request would be cut off immediately.
    m_interruption = {};
    if (m_context) {
        m_context->downloadStartTime = std::chrono::system_clock::now();
    }
    return true;
}

// Dropping `m_metalink` deletes the temporary file. `m_handle` is kept on purpose: `cancel` and
// `discardPartialFile` need it after a pause to remove the partial file.
void Aria2wDownload::endRun()
{
    m_metalink.reset();
    m_hash.reset();
    m_hashOfCopy.reset();
    Lock const lock(m_mutex);
    m_state = State::Idle;
}

bool Aria2wDownload::prepareTransfer(StartEvent& event)
{
    // Asked once, so that the folder that is checked is also the one that the handle downloads
    // into, even if the provider's answer changes meanwhile.
    auto const location = m_location();
    auto const folder = toBoostFilesystemPath(location);
    if (!QFileInfo::exists(toQString(folder))) {
        markFailed(event, invalidLocation);
        emitError(makeError(missingDownloadFolderText(location), QString::fromLatin1(invalidLocation)));
        return false;
    }
    // aria2c follows a link that stands under the name of its file, and resumes into whatever it finds there.
    auto const verdict = judgeDownloadFolder(location);
    if (verdict.reason) {
        refuseFolder(event, location, *verdict.reason);
        return false;
    }

    auto const metalinkPath = retrieveMetalink();
    if (!metalinkPath) {
        markFailed(event, "Invalid metalink path");
        return false;
    }
    // Two hazards are told apart: a `reason` refuses the folder outright, while a folder where
    // others may change files is accepted if the result can be verified. A metalink whose only
    // hash is of type "md5" yields no `m_hash`, as `fileHashOf` knows just the SHA-2 names, so it
    // is refused for such a folder but accepted for others.
    m_hashOfCopy = verdict.othersMayChangeDownloads ? m_hash : std::nullopt;
    if (verdict.othersMayChangeDownloads && !m_hashOfCopy) {
        refuseFolder(event, location,
                     Download::tr("others may change the files on its drive, and this download comes with no checksum "
                                  "that Portavo can check it against"));
        return false;
    }

    auto handle = makeHandle(*metalinkPath, folder);
    // The last look at the request and the change to `Downloading` share one lock. A request is
    // thus either seen here, or made later, when `pause` and `cancel` already find the new handle
    // to stop.
    Lock lock(m_mutex);
    if (m_request != Request::None) {
        terminate(lock);
        return false;
    }
    m_state = State::Downloading;
    m_handle = std::move(handle);
    return true;
}

// The callbacks hold a bare `this`. That works because this object owns the handle, and because
// `m_handle` is declared after the fields that they write and so is destroyed before them.
std::unique_ptr<DownloadHandle> Aria2wDownload::makeHandle(QString const& metalinkPath,
                                                           boost::filesystem::path const& folder)
{
    return m_makeHandle(
        metalinkPath.toStdString(), folder, m_proxy.toStdString(), std::bind_front(&Aria2wDownload::onSuccess, this),
        std::bind_front(&Aria2wDownload::onError, this), std::bind_front(&Aria2wDownload::onPaused, this),
        [this](std::uint64_t completed, std::uint64_t total) { Q_EMIT progress(m_id, completed, total); });
}

void Aria2wDownload::refuseFolder(StartEvent& event, QUrl const& location, QString const& reason)
{
    markFailed(event, invalidLocation);
    emitError(makeError(downloadFolderRefusal(location, reason), QStringLiteral("Refused the download folder"),
                        location.toLocalFile() + ": " + reason));
}

void Aria2wDownload::actualDownload()
{
    // Checked before each try, which also catches a request that came during the wait. A try that
    // times out sets `m_retry` through `onError`, waits up to a second and comes back here; a
    // checksum mismatch leaves it false, and the run ends after one try.
    while (!honourRequest()) {
        // Only a network problem sets this. A handle that was cancelled just now returns without any callback.
        m_retry = false;
        m_downloaded.reset();
        m_handle->start();
        // Delivery happens here, after the handle has returned, so hashing and copying do not run
        // inside its callback.
        if (m_downloaded) {
            deliver(*m_downloaded);
            return;
        }
        if (!m_retry) {
            return;
        }
        waitBeforeRetry();
    }
}

void Aria2wDownload::deliver(std::string const& path)
{
    // Empty when the folder was judged to be out of others' reach; the file is then announced
    // where aria2c put it. Otherwise receivers get the path of the copy in the temporary folder.
    if (!m_hashOfCopy) {
        Q_EMIT success(m_id, QString::fromStdString(path));
        return;
    }
    if (auto const copy = checkedCopyOf(path, *m_hashOfCopy)) {
        qCDebug(lcProductDownload) << "Checked the download in its copy" << toQString(*copy);
        Q_EMIT success(m_id, toQString(*copy));
    }
}

std::optional<fs::path> Aria2wDownload::checkedCopyOf(fs::path const& file, FileHash const& hash)
{
    // Others may replace the file, or write to it, until it is installed: only a copy that they cannot reach is
    // checked, and installed.
    auto const source = platform::Folder::openFileAt(file);
    if (!source) {
        emitError(
            makeError(Download::tr("The downloaded file could not be read from its drive. Check that the drive is "
                                   "connected, and try again."),
                      QStringLiteral("Could not open the download to copy it"),
                      toQString(file) + ": " + QString::fromLocal8Bit(std::strerror(errno))));
        return std::nullopt;
    }
    // Copies from the opened descriptor, so replacing the file under its name no longer affects
    // what is read. Writes to the same file still can, which is why the hash is taken from the
    // finished copy.
    auto const copy = privateCopyOf(source, file.filename().string(), m_temporaryFolder);
    if (!copy) {
        emitError(makeError(Download::tr("Could not write to the temp directory"),
                            QStringLiteral("Could not copy the download into the temporary folder"),
                            toQString(file) + ": " + QString::fromLocal8Bit(std::strerror(errno))));
        return std::nullopt;
    }
    // Both sides are in lower case. A copy that cannot be read gives empty digits and counts as a
    // mismatch, since `fileHashOf` never returns empty ones.
    if (digitsOf(*copy, hash.algorithm) == hash.digits) {
        return copy;
    }
    boost::system::error_code ignored;
    // Removes the private folder along with the copy: for `T/download-x/f` that is `T/download-x`,
    // not `T`.
    fs::remove_all(copy->parent_path(), ignored);
    // The file has changed since aria2c checked it, and a new try must not find it complete.
    platform::removeFile(file);
    auto const text = toQString(aria2w::Error::ChecksumMismatch);
    emitError(makeError(text, text, toQString(file) + " changed after it was checked"));
    return std::nullopt;
}

std::optional<QString> Aria2wDownload::retrieveMetalink()
{
    qDebug().noquote() << toQString(m_id);

    auto const url = metalinkUrl();
    if (!url) {
        return std::nullopt;
    }
    auto const document = fetchMetalink(*url);
    if (!document) {
        return std::nullopt;
    }

    // Comes before the document is written, so aria2c never gets to see a refused metalink.
    if (auto const reason = reasonToRefuseMetalink(*document)) {
        emitError(makeError(toQString(*reason)));
        return std::nullopt;
    }
    // Having no usable hash is no failure here; `prepareTransfer` decides whether the folder
    // demands one.
    m_hash = fileHashOf(*document);
    return writeMetalink(*document);
}

std::optional<std::string> Aria2wDownload::metalinkUrl()
{
    // A URL that was set stays for later runs, whereas the product library is asked anew in each
    // run.
    if (m_metalinkUrl) {
        return m_metalinkUrl;
    }

    std::string url;
    if (auto const code = m_pal.getMetalinkUrl(m_id, url); code != QV::PA::ERROR_NO_ERROR) {
        emitError(makeError(QStringLiteral("PAL: could not get metalink url - %1").arg(static_cast<uint>(code))));
        return std::nullopt;
    }
    return url;
}

std::optional<std::string> Aria2wDownload::fetchMetalink(std::string const& url)
{
    while (!honourRequest()) {
        auto result = m_api.implementation().getMetalink(url, m_interruption.get_token());
        if (!result.content.empty()) {
            // The explicit move avoids a copy, as a member of a local variable is not moved from
            // by itself.
            return std::move(result.content);
        }
        // An empty result after a stop stems from the request, not from the server. Going round
        // again lets `honourRequest` answer it instead of reporting an error.
        if (m_interruption.stop_requested()) {
            continue;
        }

        if (result.unusableReply) {
            emitError(makeError(Download::tr("The answer of the download server could not be used. Please try again "
                                             "later."),
                                QStringLiteral("API: refused the metalink reply"),
                                QString::fromStdString(result.error)));
            return std::nullopt;
        }
        // Only a network error is worth another try; anything else is reported and ends the run.
        if (!result.networkError) {
            emitError(makeError(Download::tr("Could not reach the download server. Are you connected to the internet?"),
                                QStringLiteral("API: could not get metalink file"),
                                QString::fromStdString(result.error)));
            return std::nullopt;
        }
        Q_EMIT networkProblem(m_id);
        waitBeforeRetry();
    }
    // Reached only after `honourRequest` has announced the pause or cancel, so there is no error
    // to emit.
    return std::nullopt;
}

std::optional<QString> Aria2wDownload::writeMetalink(std::string const& document)
{
    // aria2c reads it again at each retry of this run; the next run fetches the metalink anew.
    m_metalink = std::make_unique<QTemporaryFile>(toQString(m_temporaryFolder / "metalink-XXXXXXXX.meta4"));
    auto& file = *m_metalink;
    if (!file.open()) {
        emitError(makeError(Download::tr("Could not write to the temp directory"),
                            QStringLiteral("Could not open metalink file"), file.errorString()));
        return std::nullopt;
    }

    auto const size = static_cast<qint64>(document.size());
    // The file stays open while aria2c reads it by name, so bytes left in our buffer would be
    // missing there. A short write counts as a failure.
    if (file.write(document.data(), size) != size || !file.flush()) {
        emitError(makeError(QStringLiteral("Could not write to Metalink file")));
        return std::nullopt;
    }
    return file.fileName();
}

// Storing the request under the lock keeps `waitBeforeRetry` from missing the wake-up.
// `request_stop` runs any registered stop callbacks on this thread, still under the lock, so they
// must not take `m_mutex`.
void Aria2wDownload::request(Request request)
{
    m_request = request;
    m_requested.notify_all();
    m_interruption.request_stop();
}

bool Aria2wDownload::honourRequest()
{
    Lock lock(m_mutex);
    if (m_request == Request::None) {
        return false;
    }
    terminate(lock);
    return true;
}

// Callers make sure that a request is pending; with `None` it would announce a pause. The request
// is taken out so that it is answered once, and the lock is released first so that receivers do
// not run under it.
void Aria2wDownload::terminate(Lock& lock)
{
    m_state = State::Idle;
    auto const request = std::exchange(m_request, Request::None);
    lock.unlock();

    if (request == Request::Cancel) {
        Q_EMIT canceled(m_id);
    } else {
        Q_EMIT paused(m_id);
    }
}

void Aria2wDownload::waitBeforeRetry()
{
    Lock lock(m_mutex);
    // The condition is tested before waiting, so a request that is already there ends the wait at
    // once. The caller's loop then deals with it.
    m_requested.wait_for(lock, retryDelay, [this] { return m_request != Request::None; });
}

void Aria2wDownload::onSuccess(std::string const& path)
{
    qCDebug(lcProductDownload) << "Download successful:" << QString::fromStdString(path);
    // The runner holds its lock while it calls us, and a check of what it downloaded may take long.
    m_downloaded = path;
}

void Aria2wDownload::onError(aria2w::Error code)
{
    auto const text = toQString(code);
    if (isNetworkProblem(code)) {
        // Only leaves a mark; `actualDownload` makes the next try after the handle has returned.
        // No error is emitted, as the run goes on.
        m_retry = true;
        qCWarning(lcProductDownload) << "Network problem:" << text << ":" << static_cast<int>(code);
        Q_EMIT networkProblem(m_id);
    } else {
        qCWarning(lcProductDownload) << "Download failed:" << text << ":" << static_cast<int>(code);
        Q_EMIT error(m_id, makeError(text));
    }
}

void Aria2wDownload::onPaused(bool artifactRemoved)
{
    // Overrides a network problem noted earlier in the same try, so that a stopped transfer does
    // not start again.
    m_retry = false;
    qCDebug(lcProductDownload) << "Download stopped. Artifact removed:" << artifactRemoved;
    // Goes by what happened to the file, not by `m_request`, since reading that would need our
    // lock.
    if (artifactRemoved) {
        Q_EMIT canceled(m_id);
    } else {
        Q_EMIT paused(m_id);
    }
}

void Aria2wDownload::emitError(Error const& failure)
{
    qCWarning(lcProductDownload).noquote() << failure.logMessage << failure.detail << toQString(m_id);
    Q_EMIT error(m_id, failure);
}

void Aria2wDownload::reportCancellation()
{
    if (!m_context) {
        return;
    }

    // The downloading thread may be writing the start time just now.
    Lock lock(m_mutex);
    auto const event = makeDownloadEndedEvent(*m_context, "Canceled by user", /*fileSize=*/0, /*remainingBytes=*/0);
    // Released before sending, so that the sender does not run while the lock is held.
    lock.unlock();
    m_sendEndedEvent(event);
}

} // namespace qv::cloud::client
