#include "client/deployment/aria2w/DownloadHandleImpl.h"

#include "client/common/LoggingCategories.h"
#include "client/deployment/aria2w/CommandLine.h"
#include "client/deployment/aria2w/Output.h"
#include "client/deployment/aria2w/PartialFile.h"
#include "platform/process/ChildProcess.h"

#include <QString>

#include <utility>

namespace qv::aria2w {
namespace {

using cloud::client::lcProductDownload;

constexpr DownloadResult::Stopped stoppedForGood{.artifactRemoved = true};

template <typename Callback, typename... Arguments>
void notify(Callback const& callback, Arguments const&... arguments)
{
    if (callback) {
        callback(arguments...);
    }
}

} // namespace

DownloadHandleImpl::DownloadHandleImpl(RunDescription description)
    : m_description(std::move(description))
{
}

DownloadResult DownloadHandleImpl::start()
{
    auto const aria2c = aria2c_path();
    if (aria2c.empty() && !isFinished()) {
        notify(m_description.onError, Error::Aria2cNotFound);
        return {Error::Aria2cNotFound};
    }
    if (!beginRun()) {
        return {stoppedForGood};
    }

    try {
        return endRun(isStopRequested() ? std::nullopt : run(aria2c));
    } catch (...) {
        abandonRun();
        throw;
    }
}

void DownloadHandleImpl::stop()
{
    std::scoped_lock const lock(m_mutex);
    if (m_stopRequest == StopRequest::None) {
        m_stopRequest = StopRequest::KeepArtifact;
    }
}

void DownloadHandleImpl::stop_and_remove_artifact()
{
    std::scoped_lock const lock(m_mutex);
    if (m_state == State::Running) {
        m_stopRequest = StopRequest::RemoveArtifact;
    } else if (m_state == State::Idle) {
        finishWithoutArtifact();
    }
}

bool DownloadHandleImpl::isFinished()
{
    std::scoped_lock const lock(m_mutex);
    return m_state == State::Finished;
}

bool DownloadHandleImpl::beginRun()
{
    std::scoped_lock const lock(m_mutex);
    if (m_state == State::Finished) {
        return false;
    }
    m_state = State::Running;
    return true;
}

void DownloadHandleImpl::abandonRun()
{
    std::scoped_lock const lock(m_mutex);
    if (m_state == State::Running) {
        m_state = State::Idle;
    }
    m_stopRequest = StopRequest::None;
}

std::optional<DownloadHandleImpl::Ending> DownloadHandleImpl::run(boost::filesystem::path const& aria2c)
{
    platform::ChildProcess child(aria2c, aria2cArguments(m_description), aria2cVariables(m_description));
    ControlFileBackup backup(downloadFolder(m_description));
    std::optional<std::string> unfinishedPath;
    bool killed = false;

    // aria2c can end, by itself or by our hand, before its last lines are read, and those may name the file.
    while (auto const line = child.readLine()) {
        parse(*line);
        if (auto const path = artifactPathIn(*line)) {
            backup.refresh(std::string(*path));
        }
        if (auto const path = unfinishedPathIn(*line)) {
            unfinishedPath = *path;
        }
        if (!killed && isStopDue()) {
            child.kill();
            killed = true;
        }
    }

    auto const exitCode = child.wait();
    if (unfinishedPath) {
        backup.repair(*unfinishedPath);
    }

    auto const signal = child.endingSignal();
    // Once we have killed it, whichever signal came first ended a run that was to stop.
    if (killed && signal) {
        return std::nullopt;
    }
    if (signal) {
        qCWarning(lcProductDownload).noquote() << QStringLiteral("aria2c was ended by signal %1 (%2)")
                                                      .arg(*signal)
                                                      .arg(QString::fromStdString(platform::signalName(*signal)));
    }
    return Ending{.exitCode = exitCode, .isSignalled = signal.has_value()};
}

bool DownloadHandleImpl::isStopRequested()
{
    std::scoped_lock const lock(m_mutex);
    return m_stopRequest != StopRequest::None;
}

bool DownloadHandleImpl::isStopDue()
{
    // A file whose name we never learn could not be removed, now or at a later cancel.
    std::scoped_lock const lock(m_mutex);
    return m_stopRequest != StopRequest::None && !m_artifactPath.empty();
}

void DownloadHandleImpl::parse(std::string_view line)
{
    std::scoped_lock const lock(m_mutex);
    if (auto const path = artifactPathIn(line)) {
        m_artifactPath = *path;
        m_isTransferred = transferredPathIn(line).has_value();
    } else if (auto const progress = progressIn(line); progress && m_stopRequest == StopRequest::None) {
        notify(m_description.onProgress, progress->completedBytes, progress->totalBytes);
    }
}

DownloadResult DownloadHandleImpl::endRun(std::optional<Ending> ending)
{
    std::scoped_lock const lock(m_mutex);
    m_state = State::Idle;
    auto const request = std::exchange(m_stopRequest, StopRequest::None);

    // A file that was completed at the last moment is still unwanted.
    if (request == StopRequest::RemoveArtifact) {
        return finishWithoutArtifact();
    }

    if (!ending) {
        notify(m_description.onStopped, false);
        return {DownloadResult::Stopped{.artifactRemoved = false}};
    }
    if (!ending->isSignalled && ending->exitCode == 0 && !m_artifactPath.empty()) {
        // What is downloaded is installed, and may be deleted afterwards: only a file of the download folder is.
        if (!liesInside(m_artifactPath, downloadFolder(m_description))) {
            qCWarning(lcProductDownload).noquote() << "aria2c named" << QString::fromStdString(m_artifactPath)
                                                   << "as its download, which lies outside the download folder"
                                                   << QString::fromStdString(downloadFolder(m_description).string());
            notify(m_description.onError, Error::Unknown);
            return {Error::Unknown};
        }
        notify(m_description.onSuccess, m_artifactPath);
        return DownloadResult::make_success(m_artifactPath);
    }

    // A signal's number is no exit code: SIGKILL would read as a full disk.
    auto const error = ending->isSignalled ? Error::EndedUnexpectedly : errorFromExitCode(ending->exitCode);
    // The control file vouches for the wrong bytes, so every further run would keep them and fail alike.
    if (error == Error::ChecksumMismatch) {
        remove_artifact();
    }
    notify(m_description.onError, error);
    return {error};
}

DownloadResult DownloadHandleImpl::finishWithoutArtifact()
{
    m_state = State::Finished;
    remove_artifact();
    notify(m_description.onStopped, true);
    return {stoppedForGood};
}

void DownloadHandleImpl::remove_artifact() const
{
    // Until it knows the size, aria2c reports the name that it would like, and that may be a file of the user's.
    if (!m_artifactPath.empty() && (m_isTransferred || hasControlFile(m_artifactPath))) {
        removePartialFile(m_artifactPath, downloadFolder(m_description));
    }
}

} // namespace qv::aria2w
