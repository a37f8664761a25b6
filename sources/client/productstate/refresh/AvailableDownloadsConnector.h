#pragma once

#include "client/cloud/login/LogInModel.h"
#include "client/productstate/downloads/ProductDownloadKey.h"
#include "client/productstate/installed/InstalledProductsScan.h"
#include "client/productstate/media/IVolumeMonitor.h"
#include "client/productstate/productinfo/ProductInfoDownload.h"

#include <QObject>
#include <QSet>

#include <array>
#include <map>

namespace qv::cloud::client {

class GlobalRefresh;
class HalvexApi;
class IEasyPAL;
class LogModel;
class OwnedProductsCheck;
class OwnedProductsModel;
class PALDownloadCheck;
class ProductDownloadsModel;
class RelevantProductsModel;

/// Whether the user is told that an install medium was found.
enum class LogMediaDetection
{
    Log,
    DontLog,
};

/// Fills the downloads model. It decides when the download checks and the owned-products check run, merges what they
/// find, adds the products of install media, and empties everything when the user is no longer signed in.
///
/// Lives on the worker thread, with the checks and the models.
class AvailableDownloadsConnector final : public QObject
{
    Q_OBJECT

public:
    /// All of these outlive the connector.
    struct Services
    {
        HalvexApi& api;
        IEasyPAL& pal;
        InstalledProductsScan& scan;
        ProductDownloadsModel& downloads;
        PALDownloadCheck& installedUpdatesCheck;
        PALDownloadCheck& mediumUpdatesCheck;
        PALDownloadCheck& fullProductsCheck;
        PALDownloadCheck& playersCheck;
        OwnedProductsCheck& ownedProductsCheck;
        OwnedProductsModel& ownedProducts;
        IVolumeMonitor& volumeMonitor;
        LogModel& log;
        GlobalRefresh& globalRefresh;
        LogInModel& logIn;
        RelevantProductsModel& relevantProducts;
        ProductInfoDownload& productInfoDownload;
    };

    explicit AvailableDownloadsConnector(Services const& services);

public Q_SLOTS:
    void addInstallMediaProducts(qv::cloud::client::MediaDescriptorInfo const& info,
                                 qv::cloud::client::LogMediaDetection detection = LogMediaDetection::Log);
    void removeInstallMediaProducts(qv::cloud::client::MediaDescriptorInfo const& info);

Q_SIGNALS:
    /// Asks for `IVolumeMonitor::start` on the monitor's thread, each time that the owned products have been refreshed.
    void startVolumeMonitor();
    /// The user is no longer signed in. Emitted while the downloads model still holds that account's downloads, which
    /// are forgotten right after the receivers have returned.
    void forgettingAccount();

private:
    void init();
    void connectPalDownloadCheck(PALDownloadCheck& check);

    void onAuthenticationStateChanged(LogInModel::AuthenticationState state);
    void onInstalledProductScanFinish(InstalledProductsScan::Status status);
    void onProductInfoDownloadStatusChanged(ProductInfoDownload::DownloadStatus status);
    void onOwnedActualProductsChanged();
    void onOwnedProductsCheckRefreshingChanged(bool refreshing);
    void updateDownloadsModel(ProductDownloadBatch downloads, ProductDownload::eType type);
    void retrieveUpdatesForProductsOnMedia();

    void updateReadiness();
    void refreshAccount();
    void forgetAccount();
    [[nodiscard]] bool isSignedIn() const;
    [[nodiscard]] std::array<PALDownloadCheck*, 4> downloadChecks() const;
    [[nodiscard]] QSet<commons::UPID> installedUpids() const;

    Services const m_services;
    /// The account's products are to be asked for after the next successful scan.
    bool m_refreshPending = false;
    /// By volume path. Newer product information may know their bundles.
    std::map<QString, MediaDescriptorInfo> m_unrecognisedMedia;
};

} // namespace qv::cloud::client
