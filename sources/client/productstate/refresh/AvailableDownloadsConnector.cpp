/*
 * Turns signals about sign-in, scans, owned products and media into refreshes of the checks, and
 * feeds what they find into the downloads model. Work on the account starts once the user is
 * signed in and a scan has succeeded, in whichever order the two happen; m_refreshPending bridges
 * the gap. A change of the owned products leads to the full-product and players checks, and a
 * change of the downloads leads to the check for products on media. Media that cannot be
 * recognised yet wait in m_unrecognisedMedia for the next successful scan. Leaving the signed-in
 * state clears the downloads and the waiting media.
 */
#include "client/productstate/refresh/AvailableDownloadsConnector.h"

#include "client/cloud/api/HalvexApi.h"
#include "client/common/LogModel.h"
#include "client/productlibrary/IEasyPAL.h"
#include "client/productstate/downloads/PALDownloadCheck.h"
#include "client/productstate/downloads/ProductDownloadsModel.h"
#include "client/productstate/media/InstallMedium.h"
#include "client/productstate/owned/OwnedProductsCheck.h"
#include "client/productstate/owned/OwnedProductsModel.h"
#include "client/productstate/refresh/GlobalRefresh.h"
#include "client/productstate/relevant/RelevantProductsModel.h"

#include <utility>

namespace qv::cloud::client {

AvailableDownloadsConnector::AvailableDownloadsConnector(Services const& services)
    : m_services(services)
{
    init();
}

void AvailableDownloadsConnector::init()
{
    using Self = AvailableDownloadsConnector;

    connect(&m_services.logIn, &LogInModel::authenticationStateChanged, this, &Self::onAuthenticationStateChanged);
    connect(&m_services.scan, &InstalledProductsScan::finished, this, &Self::onInstalledProductScanFinish);
    connect(&m_services.productInfoDownload, &ProductInfoDownload::statusChanged, this,
            &Self::onProductInfoDownloadStatusChanged);
    connect(&m_services.ownedProducts, &OwnedProductsModel::ownedActualProductsChanged, this,
            &Self::onOwnedActualProductsChanged);
    connect(&m_services.downloads, &ProductDownloadsModel::productDownloadsChanged, this,
            &Self::retrieveUpdatesForProductsOnMedia);
    for (auto* const check : downloadChecks()) {
        connectPalDownloadCheck(*check);
    }
    // A lambda, because connecting the member function directly would not supply its default
    // argument for `detection`.
    connect(&m_services.volumeMonitor, &IVolumeMonitor::mediaConnected, this,
            [this](MediaDescriptorInfo const& info) { addInstallMediaProducts(info); });
    connect(&m_services.volumeMonitor, &IVolumeMonitor::mediaRemoved, this, &Self::removeInstallMediaProducts);
    connect(&m_services.ownedProductsCheck, &OwnedProductsCheck::refreshingChanged, this,
            &Self::onOwnedProductsCheckRefreshingChanged);
}

void AvailableDownloadsConnector::connectPalDownloadCheck(PALDownloadCheck& check)
{
    // Every check is handed each bulk reply of the shared API, including replies to another
    // check's request.
    connect(&m_services.api, &HalvexApi::productDownloadInformationBulkRetrievalJsonResult, &check,
            &PALDownloadCheck::productMetadataBulkRetrievalFinished);
    connect(&m_services.api, &HalvexApi::productDownloadInformationBulkRetrievalJsonFailure, &check,
            &PALDownloadCheck::productMetadataBulkRetrievalFailed);
    connect(&check, &PALDownloadCheck::availableDownloads, this, &AvailableDownloadsConnector::updateDownloadsModel);
}

void AvailableDownloadsConnector::onAuthenticationStateChanged(LogInModel::AuthenticationState state)
{
    // Comes first so that the checks are enabled before refreshAccount uses them, and disabled
    // before the account is forgotten.
    updateReadiness();
    if (state != LogInModel::AuthenticationState::authenticated) {
        forgetAccount();
    } else if (m_services.scan.status() == InstalledProductsScan::Status::Succeeded) {
        refreshAccount();
    } else {
        m_refreshPending = true;
    }
}

void AvailableDownloadsConnector::onInstalledProductScanFinish(InstalledProductsScan::Status status)
{
    // A failed scan leaves the pending flag and the waiting media untouched, so the next
    // successful one still deals with them.
    if (status != InstalledProductsScan::Status::Succeeded) {
        return;
    }

    updateReadiness();
    // The exchange stands on the left so that the flag is cleared even while a global refresh
    // runs. Swapped, the flag would survive and cause another account refresh after the next scan.
    if (std::exchange(m_refreshPending, false) || m_services.globalRefresh.running()) {
        refreshAccount();
    }

    // Moves the waiting media out of the map before retrying them. A medium that is recognised now
    // stays out, while one that still is not gets put back by the call.
    for (auto const& [path, info] : std::exchange(m_unrecognisedMedia, {})) {
        addInstallMediaProducts(info);
    }
}

void AvailableDownloadsConnector::onProductInfoDownloadStatusChanged(ProductInfoDownload::DownloadStatus status)
{
    // Owned products that the library did not know have been dropped. The scan that follows may teach it those.
    if (status == ProductInfoDownload::DownloadStatus::Updated && isSignedIn()) {
        m_refreshPending = true;
    }
}

void AvailableDownloadsConnector::onOwnedActualProductsChanged()
{
    m_services.fullProductsCheck.refresh();
    m_services.playersCheck.refresh();
}

void AvailableDownloadsConnector::onOwnedProductsCheckRefreshingChanged(bool refreshing)
{
    if (refreshing) {
        return;
    }

    // Otherwise only a change of the owned products would make up for a failed request, and no refresh could.
    if (m_services.fullProductsCheck.status() == PALDownloadCheck::Status::Failure) {
        onOwnedActualProductsChanged();
    }
    Q_EMIT startVolumeMonitor();
}

void AvailableDownloadsConnector::updateDownloadsModel(ProductDownloadBatch downloads, ProductDownload::eType type)
{
    // Works on its own copy of the batch. Of the entries {A: null, B: without files, C: with
    // files}, B is erased, A passes through untouched and C takes the library's product name if
    // there is one. The iterator advances either through erase or at the end of the loop, never
    // both.
    for (auto entry = downloads.begin(); entry != downloads.end();) {
        auto& download = entry.value();
        if (download && download->files().isEmpty()) {
            entry = downloads.erase(entry);
            continue;
        }
        // The record's own title names the installer rather than the product.
        if (std::string name;
            download && m_services.pal.getProductName(download->upid(), name) == QV::PA::ERROR_NO_ERROR) {
            download->setName(QString::fromStdString(name));
        }
        ++entry;
    }
    m_services.downloads.add(downloads, type);
}

void AvailableDownloadsConnector::addInstallMediaProducts(MediaDescriptorInfo const& info, LogMediaDetection detection)
{
    auto const medium = InstallMedium::recognise(info, m_services.pal);
    if (!medium) {
        // Keyed by path, so a second report for the same volume replaces the first. Nothing is
        // logged or added until the medium is recognised.
        m_unrecognisedMedia.insert_or_assign(info.volumePath, info);
        return;
    }
    if (detection == LogMediaDetection::Log) {
        m_services.log.log(medium->detectionMessage());
    }

    auto const downloads = medium->downloads(installedUpids());
    m_services.downloads.add(downloads, ProductDownload::FullProduct);
    // The model keeps a download that it holds already, in whatever state that was.
    for (auto const& download : downloads) {
        m_services.downloads.setDownloadState(download->downloadId(), ProductDownload::Complete);
    }
}

void AvailableDownloadsConnector::removeInstallMediaProducts(MediaDescriptorInfo const& info)
{
    // A medium that was still waiting has put nothing into the model, so dropping its entry is
    // enough.
    if (m_unrecognisedMedia.erase(info.volumePath) != 0) {
        return;
    }

    if (auto const medium = InstallMedium::recognise(info, m_services.pal)) {
        m_services.log.log(medium->removalMessage());
    }
    // Also when the library has forgotten the bundle since the medium came.
    m_services.downloads.removeInstallMedia(info.volumePath);
}

// Asks for updates only for full products that are on a medium and not installed. With A 1.0 and B
// 2.0 on a medium and B installed, the list is {A, 1.0}. The list is set before the refresh that
// uses it, even when it is empty.
void AvailableDownloadsConnector::retrieveUpdatesForProductsOnMedia()
{
    auto const installed = installedUpids();
    std::vector<QV::PA::ProductWithVersion> products;
    for (auto const& upid : m_services.downloads.downloadsOfType(ProductDownload::FullProduct)) {
        auto const onMedium = m_services.downloads.fullProductOnMedium(upid);
        if (onMedium.found() && !installed.contains(upid)) {
            products.push_back({upid, onMedium.download.version()});
        }
    }
    m_services.mediumUpdatesCheck.setProductsWithVersion(std::move(products));
    m_services.mediumUpdatesCheck.refresh();
}

void AvailableDownloadsConnector::updateReadiness()
{
    auto const ready = isSignedIn() && m_services.scan.status() == InstalledProductsScan::Status::Succeeded;
    for (auto* const check : downloadChecks()) {
        check->setEnabled(ready);
    }
    m_services.ownedProductsCheck.setEnabled(ready);
}

// The other checks follow from these: ownedActualProductsChanged sets off the full-product and
// players checks, and a change of the downloads model sets off the one for media.
void AvailableDownloadsConnector::refreshAccount()
{
    m_services.installedUpdatesCheck.refresh();
    m_services.ownedProductsCheck.refresh();
}

void AvailableDownloadsConnector::forgetAccount()
{
    // Receivers need a direct connection to see the downloads; a queued one would run after the
    // reset below.
    Q_EMIT forgettingAccount();
    m_services.downloads.resetModel();
    m_services.volumeMonitor.reset();
    m_unrecognisedMedia.clear();
    m_services.ownedProductsCheck.reset();
    m_services.relevantProducts.reset();
}

bool AvailableDownloadsConnector::isSignedIn() const
{
    return m_services.logIn.authenticationState() == LogInModel::AuthenticationState::authenticated;
}

// The single list behind both the signal wiring and the readiness switch, so a check added here
// gets both.
std::array<PALDownloadCheck*, 4> AvailableDownloadsConnector::downloadChecks() const
{
    return {&m_services.installedUpdatesCheck, &m_services.mediumUpdatesCheck, &m_services.fullProductsCheck,
            &m_services.playersCheck};
}

QSet<commons::UPID> AvailableDownloadsConnector::installedUpids() const
{
    auto const products = m_services.scan.products();
    QSet<commons::UPID> upids;
    upids.reserve(products.size());
    for (auto const& product : products) {
        upids.insert(product.upid);
    }
    return upids;
}

} // namespace qv::cloud::client

#include "moc_AvailableDownloadsConnector.cpp"
