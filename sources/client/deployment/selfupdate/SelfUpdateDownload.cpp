/*
 * Runs the download of the application's own update and translates the handle's signals into
 * status, progress and error message. The setters supply the product info, folder and proxy that
 * `start` uses to create a handle, which it connects and then runs. Status, progress and message
 * can be read from other threads, so they are atomic or guarded. A mutex covers the handle and the
 * quitting flag, the two things `pauseForQuit` touches from outside the worker thread.
 */
#include "client/deployment/selfupdate/SelfUpdateDownload.h"

#include "client/common/Conversions.h"
#include "client/deployment/download/IDownloadHandleFactory.h"
#include "client/deployment/download/RemainingTimeEstimator.h"
#include "uret/application/EventLoggers.h"

#include <QDebug>
#include <QRegularExpression>

namespace qv::cloud::client {
namespace {

constexpr unsigned packageVersionComponents = 4;

/// Not through QUrl: the scheme is optional, and a password need not be well formed to be secret.
QString withoutUserInformation(QString proxy)
{
    // The match is greedy and runs to the last @, so a password containing one is removed whole:
    // "name:p@ss@proxy:80" becomes "proxy:80". A leading scheme is captured and put back; without
    // one, the group is empty.
    static QRegularExpression const userInformation(R"(^(\w+://)?.*@)", QRegularExpression::DotMatchesEverythingOption);
    return proxy.replace(userInformation, R"(\1)");
}

} // namespace

SelfUpdateDownload::SelfUpdateDownload(HalvexApi& api, IEasyPAL& pal, boost::filesystem::path temporaryPath,
                                       DownloadEventLogger& logger, IDownloadHandleFactory const& factory)
    : m_api(api)
    , m_pal(pal)
    , m_temporaryPath(std::move(temporaryPath))
    , m_logger(logger)
    , m_factory(factory)
{
}

SelfUpdateDownload::~SelfUpdateDownload() = default;

void SelfUpdateDownload::setProductDownloadInfo(ProductDownloadInfo const& info)
{
    m_productDownloadInfo = info;
}

void SelfUpdateDownload::setDownloadDir(QUrl const& folder)
{
    qDebug() << "Setting selfupdate download dir to: " << folder;
    m_downloadDir = folder;
}

void SelfUpdateDownload::setProxySettings(QString const& proxy)
{
    // Only the log gets the shortened text; the member keeps the credentials that the download
    // needs.
    qDebug() << "Setting selfupdate download proxy settings to: " << withoutUserInformation(proxy);
    m_proxySettings = proxy;
}

ISelfUpdateDownload::Status SelfUpdateDownload::status() const
{
    return m_status;
}

float SelfUpdateDownload::progress() const
{
    return m_progress;
}

QString SelfUpdateDownload::errorMessage() const
{
    return m_errorMessage.get();
}

void SelfUpdateDownload::start()
{
    qDebug() << "Starting selfupdate download";
    // Setting and testing in one step lets only one of several callers continue. After a failure
    // or a success the old value differs, so a new download can start.
    if (m_status.exchange(Status::Downloading) == Status::Downloading) {
        return;
    }

    m_logger.log(DownloadEventLogger::State::Enqueued, {});
    m_logger.log(DownloadEventLogger::State::Started, {});
    Q_EMIT statusChanged(Status::Downloading);

    auto& download = makeDownloadHandle(m_productDownloadInfo.downloadId);
    download.setMetalinkURL(m_productDownloadInfo.file.url);
    // All connections are made before `download.start()`, since that call runs the download and
    // signals emitted during it would otherwise be lost.
    connect(&download, &Download::progress, this, &SelfUpdateDownload::onProgressChanged);
    connect(&download, &Download::error, this, &SelfUpdateDownload::onError);
    connect(&download, &Download::success, this, &SelfUpdateDownload::onSuccess);
    connect(&download, &Download::networkProblem, this, &SelfUpdateDownload::onNetworkProblem);
    download.start();
}

void SelfUpdateDownload::pauseForQuit()
{
    std::scoped_lock const lock{m_downloadMutex};
    // Remembered even if there is no handle yet, so that `makeDownloadHandle` pauses one that is
    // created after this call.
    m_quitting = true;
    if (m_download) {
        m_download->pause();
    }
}

Download& SelfUpdateDownload::makeDownloadHandle(commons::DownloadID const& id)
{
    // Looks up the folder whenever it is called rather than copying it now, so this object must
    // outlive the handle's use of it.
    auto const location = [this] { return m_downloadDir; };
    // Created before the lock is taken, so `pauseForQuit` does not have to wait for the factory.
    auto download = m_factory.create(m_api, m_pal, id, location, m_temporaryPath, m_proxySettings);

    std::scoped_lock const lock{m_downloadMutex};
    m_download = std::move(download);
    // Without this, a quit requested between the status change and this point would find no handle
    // to pause, and the download would run on.
    if (m_quitting) {
        m_download->pause();
    }
    // Still valid after the lock is released: only this method replaces the handle, and `start`
    // does not get here again while the status is `Downloading`.
    return *m_download;
}

void SelfUpdateDownload::onProgressChanged(commons::DownloadID const& id, quint64 doneBytes, quint64 totalBytes)
{
    if (id == m_productDownloadInfo.downloadId) {
        setProgress(progressFraction(doneBytes, totalBytes));
    }
}

void SelfUpdateDownload::onError(commons::DownloadID const& id, Error const& error)
{
    if (id != m_productDownloadInfo.downloadId) {
        return;
    }

    qDebug() << "An error occured during selfupdate download: " << error.detail;
    // Message first, then status, then signals: a thread that sees `Failed` can already read the
    // message that goes with it.
    m_errorMessage.set(error.userMessage);
    m_status = Status::Failed;
    m_logger.log(DownloadEventLogger::State::Failed, error.logMessage);
    Q_EMIT statusChanged(Status::Failed);
    Q_EMIT errorMessageChanged(error.userMessage);
    Q_EMIT failed(error.userMessage);
}

void SelfUpdateDownload::onSuccess(commons::DownloadID const& id, QString const& path)
{
    if (id != m_productDownloadInfo.downloadId) {
        return;
    }

    qDebug() << "Successfully downloaded the selfupdate artifactPath: " << path;
    // Brings the progress to its end even if the last report fell short of the total.
    setProgress(1);
    m_status = Status::Succeeded;
    m_logger.log(DownloadEventLogger::State::Succeeded, {});
    Q_EMIT statusChanged(Status::Succeeded);
    Q_EMIT succeeded(path, toQString(m_productDownloadInfo.version, packageVersionComponents));
}

void SelfUpdateDownload::onNetworkProblem(commons::DownloadID const& id)
{
    if (id == m_productDownloadInfo.downloadId) {
        qDebug() << "Network problem during selfupdate download";
    }
}

void SelfUpdateDownload::setProgress(float progress)
{
    // Repeated reports of the same fraction emit nothing; going from 0.5 to 0.5 is silent, from
    // 0.5 to 0.6 is not.
    if (m_progress.exchange(progress) != progress) {
        Q_EMIT progressChanged(progress);
    }
}

} // namespace qv::cloud::client

#include "moc_SelfUpdateDownload.cpp"
