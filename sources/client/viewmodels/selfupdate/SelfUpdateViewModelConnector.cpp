#include "client/viewmodels/selfupdate/SelfUpdateViewModelConnector.h"

#include "client/cloud/selfupdate/SelfUpdateCheck.h"
#include "client/common/RichText.h"
#include "client/deployment/selfupdate/ISelfUpdateDownload.h"
#include "client/deployment/selfupdate/SelfUpdateDownloadSizeCheck.h"
#include "client/deployment/selfupdate/SelfUpdateInstallation.h"
#include "client/viewmodels/selfupdate/SelfUpdateViewModel.h"

#include <algorithm>

namespace qv::cloud::client {

namespace {

constexpr float complete = 1;

constexpr char const* linkToWebsite = R"(<a href="https://www.velmora.example/portavo">our website</a>)";
constexpr char const* linkToKb =
    R"(<a href="https://support.velmora.example/download-issues">how to fix common download issues</a>)";

QString connectionErrorMessage()
{
    return QStringLiteral("Please check your internet connection and try again. If the problem persists, please visit "
                          "%1 to get the latest version of Portavo, or read our article on %2.")
        .arg(QLatin1String(linkToWebsite), QLatin1String(linkToKb));
}

QString defaultErrorMessage()
{
    return QStringLiteral("Sorry, this should not have happened, but the update failed. Please go to %1 to get the "
                          "latest version of Portavo.")
        .arg(QLatin1String(linkToWebsite));
}

/// The screen offers a retry only with an error text, so a failure never goes without one. The screen shows rich text,
/// for the links of the advice, and the reason may hold what a server or a tool said.
QString reasonOr(QString const& reason, QString const& advice)
{
    return reason.isEmpty() ? advice : escapedForRichText(reason);
}

} // namespace

SelfUpdateViewModelConnector::SelfUpdateViewModelConnector(SelfUpdateViewModel& viewModel, SelfUpdateCheck& check,
                                                           ISelfUpdateDownload& download,
                                                           SelfUpdateDownloadSizeCheck const& sizeCheck,
                                                           SelfUpdateInstallation& installation)
    : m_viewModel(viewModel)
    , m_check(check)
    , m_download(download)
    , m_installation(installation)
{
    using Self = SelfUpdateViewModelConnector;

    connect(&check, &SelfUpdateCheck::started, this, &Self::syncCheckActive);
    connect(&check, &SelfUpdateCheck::updateFound, this, &Self::syncCheckUpdateFound);
    connect(&check, &SelfUpdateCheck::upToDate, this, &Self::syncCheckUpToDate);
    connect(&check, &SelfUpdateCheck::failed, this, &Self::syncCheckFailed);
    connect(&sizeCheck, &SelfUpdateDownloadSizeCheck::failure, this, &Self::syncSizeCheckFailed);
    connect(&sizeCheck, &SelfUpdateDownloadSizeCheck::success, this, &Self::syncSizeCheckSucceeded);
    connect(&download, &ISelfUpdateDownload::progressChanged, this, &Self::syncDownloadActive);
    connect(&download, &ISelfUpdateDownload::failed, this, &Self::syncDownloadFailed);
    connect(&download, &ISelfUpdateDownload::succeeded, this, &Self::syncDownloadSucceeded);
    connect(&installation, &SelfUpdateInstallation::started, this, &Self::syncInstallationActive);
    connect(&installation, &SelfUpdateInstallation::failed, this, &Self::syncInstallationFailed);
    connect(&viewModel, &SelfUpdateViewModel::retryRequested, this, &Self::retry);

    catchUpWithCheck();
    catchUpWithDownload();
    catchUpWithInstallation();
}

void SelfUpdateViewModelConnector::catchUpWithCheck()
{
    switch (m_check.status()) {
    case SelfUpdateCheck::Status::Idle:
        return;
    case SelfUpdateCheck::Status::Checking:
        return syncCheckActive();
    case SelfUpdateCheck::Status::UpdateFound:
        return syncCheckUpdateFound();
    case SelfUpdateCheck::Status::UpToDate:
        return syncCheckUpToDate();
    case SelfUpdateCheck::Status::Failed:
        return syncCheckFailed(m_check.errorMessage());
    }
}

void SelfUpdateViewModelConnector::catchUpWithDownload()
{
    switch (m_download.status()) {
    case ISelfUpdateDownload::Status::Idle:
        return;
    case ISelfUpdateDownload::Status::Downloading:
        return syncDownloadActive(m_download.progress());
    case ISelfUpdateDownload::Status::Failed:
        return syncDownloadFailed(m_download.errorMessage());
    case ISelfUpdateDownload::Status::Succeeded:
        return syncDownloadSucceeded();
    }
}

void SelfUpdateViewModelConnector::catchUpWithInstallation()
{
    switch (m_installation.status()) {
    case SelfUpdateInstallation::Status::Idle:
        return;
    case SelfUpdateInstallation::Status::Installing:
        return syncInstallationActive();
    case SelfUpdateInstallation::Status::Failed:
        return syncInstallationFailed(m_installation.errorMessage());
    }
}

void SelfUpdateViewModelConnector::syncCheckActive()
{
    show(Stage::Check, {tr("Searching for the latest update"), tr("Please wait...")});
}

void SelfUpdateViewModelConnector::syncCheckUpdateFound()
{
    show(Stage::Check, {tr("An update was found"), tr("Starting the download...")});
}

void SelfUpdateViewModelConnector::syncCheckUpToDate()
{
    // A retry after a lack of space starts with a new check, by which time the update may have been withdrawn.
    if (m_stage > Stage::SizeCheck) {
        return;
    }

    m_stage = std::max(m_stage, Stage::Check);
    m_viewModel.setUpToDate(true);
}

void SelfUpdateViewModelConnector::syncCheckFailed(QString const& reason)
{
    auto const error = reason.isEmpty() ? connectionErrorMessage()
                                        : escapedForRichText(reason) + QLatin1Char(' ') + connectionErrorMessage();
    show(Stage::Check, {tr("No compatible update found"), tr("Download failed"), error});
}

void SelfUpdateViewModelConnector::syncSizeCheckFailed(QString const& reason)
{
    show(Stage::SizeCheck,
         {tr("Insufficient diskspace detected"), tr("Update stopped."), reasonOr(reason, connectionErrorMessage())});
}

void SelfUpdateViewModelConnector::syncSizeCheckSucceeded()
{
    show(Stage::SizeCheck, {tr("Sufficient space available"), tr("Starting the download. Please wait...")});
}

void SelfUpdateViewModelConnector::syncDownloadActive(float progress)
{
    show(Stage::Download, {tr("Downloading the latest update"), tr("Please wait..."), {}, progress});
}

void SelfUpdateViewModelConnector::syncDownloadFailed(QString const& reason)
{
    show(Stage::Download, {tr("Failed to download the latest update"), tr("Download failed"),
                           reasonOr(reason, connectionErrorMessage())});
}

void SelfUpdateViewModelConnector::syncDownloadSucceeded()
{
    show(Stage::Download,
         {tr("Update download successful"), tr("Starting the installation. Please wait..."), {}, complete});
}

void SelfUpdateViewModelConnector::syncInstallationActive()
{
    show(Stage::Installation, {tr("Installing the update"), tr("Please wait..."), {}, complete});
}

void SelfUpdateViewModelConnector::syncInstallationFailed(QString const& reason)
{
    show(Stage::Installation,
         {tr("Failed to install the update"), tr("Installation failed"), reasonOr(reason, defaultErrorMessage())});
}

void SelfUpdateViewModelConnector::show(Stage stage, Screen const& screen)
{
    if (m_stage > stage) {
        return;
    }

    m_stage = stage;
    m_viewModel.setUpToDate(false);
    m_viewModel.setTitle(screen.title);
    m_viewModel.setMessage(screen.message);
    m_viewModel.setError(screen.error);
    m_viewModel.setProgress(screen.progress);
}

// Queued, because each of these may block its caller for the rest of the update.
void SelfUpdateViewModelConnector::retry()
{
    switch (m_stage) {
    case Stage::None:
        break;
    case Stage::Check:
    case Stage::SizeCheck:
        QMetaObject::invokeMethod(&m_check, &SelfUpdateCheck::start, Qt::QueuedConnection);
        break;
    case Stage::Download:
        QMetaObject::invokeMethod(&m_download, &ISelfUpdateDownload::start, Qt::QueuedConnection);
        break;
    case Stage::Installation:
        QMetaObject::invokeMethod(&m_installation, &SelfUpdateInstallation::restart, Qt::QueuedConnection);
        break;
    }
}

} // namespace qv::cloud::client

#include "moc_SelfUpdateViewModelConnector.cpp"
