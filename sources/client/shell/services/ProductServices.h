/*
 * Builds the state models, the checks that fill them and the lists that show them, and joins them
 * by reference. Scans and checks ask the product library or the web, connectors carry the results
 * into the models, and the last two connectors serve the three lists. Members are initialised in
 * declaration order and destroyed in reverse, so each must stand below what it is given. Order
 * matters for signals too: Qt calls directly connected receivers in the order of connection, so
 * moving a connector can change who hears a result first.
 */
#pragma once

#include "client/cloud/login/LogInModel.h"
#include "client/common/ApiClientConfig.h"
#include "client/common/FileSystemFunctions.h"
#include "client/productlists/DeployableProductsAvailableCheck.h"
#include "client/productlists/DownloadListModel.h"
#include "client/productlists/ProductsModelConnector.h"
#include "client/productlists/SyncDownloadsConnector.h"
#include "client/productstate/downloads/PALDownloadCheck.h"
#include "client/productstate/downloads/ProductDownloadsModel.h"
#include "client/productstate/installations/ProductInstallationsModel.h"
#include "client/productstate/installations/ProductReinstallationModel.h"
#include "client/productstate/installed/InstalledProductsModel.h"
#include "client/productstate/installed/InstalledProductsScanConnector.h"
#include "client/productstate/installed/PALInstalledProductsScan.h"
#include "client/productstate/media/VolumeMonitor.h"
#include "client/productstate/owned/ApiOwnedProductsCheck.h"
#include "client/productstate/owned/OwnedProductsConnector.h"
#include "client/productstate/owned/OwnedProductsModel.h"
#include "client/productstate/owned/StaticOwnedProductsCheck.h"
#include "client/productstate/owned/StaticOwnedProductsFromConfigurationConnector.h"
#include "client/productstate/productinfo/ProductInfoDirectories.h"
#include "client/productstate/productinfo/ProductInfoDownloadConnector.h"
#include "client/productstate/productinfo/RealProductInfoDownload.h"
#include "client/productstate/products/AllProductResourcesRetrieval.h"
#include "client/productstate/products/ProductResourcesRetrievalConnector.h"
#include "client/productstate/products/ProductsModel.h"
#include "client/productstate/refresh/AvailableDownloadsConnector.h"
#include "client/productstate/refresh/GlobalRefresh.h"
#include "client/productstate/relevant/RealRelevantProductsModel.h"
#include "client/productstate/scans/HalvexAPIClient.h"
#include "client/productstate/scans/OwnedProductsLogger.h"
#include "client/productstate/scans/Scans.h"
#include "client/shell/services/CoreServices.h"

namespace qv::cloud::client {

/// What the user owns, has installed and can get, and the three lists that show it.
struct ProductServices
{
    ProductServices(CoreServices& core, LogInModel& logIn);

    QObjectList workerObjects();

    // Bound before anything else, since the initialisers below read `core` and `logIn`. Both have
    // to outlive this struct.
    CoreServices& core;
    LogInModel& logIn;

    // From here to `relevant` stands the shared state. The checks and connectors below and the
    // deployment services refer to these same objects, so a change made through one of them is
    // seen by the others.
    ProductDownloadsModel downloads;
    ProductInstallationsModel installations;
    InstalledProductsModel installed;
    OwnedProductsModel owned;
    ProductsModel details{core.easyPal};
    ProductReinstallationModel reinstallations{downloads};
    RealRelevantProductsModel relevant{downloads, installed, installations};

    OwnedProductsLogger scansLogger;
    // Passes a function instead of a finished configuration, so that the client can ask for the
    // settings as they are at that moment. The lambda holds `this`, which works even while later
    // members are unbuilt, because `apiConfiguration` reads nothing but `core`.
    HalvexAPIClient apiClient{[this] { return apiConfiguration(); }, scansLogger};
    // `installedScan` and `apiOwnedCheck` share this one object, and with it the product library,
    // the web client and the logger.
    Scans scans{core.pal, core.easyPal, apiClient, scansLogger};
    /// The product library refuses to start a scan while another runs or a product's folder is being changed, and
    /// nobody tries again. They never meet because each is called on the worker thread, which it blocks until it ends.
    PALInstalledProductsScan installedScan{core.easyPal, scans};
    /// The first receiver of the scan's result, so that all later ones find the model filled.
    InstalledProductsScanConnector installedScanConnector{installedScan, core.selfUpdateCheck, installed};

    ApiOwnedProductsCheck apiOwnedCheck{scans, core.api};
    StaticOwnedProductsCheck staticOwnedCheck;
    StaticOwnedProductsFromConfigurationConnector staticOwnedConnector{staticOwnedCheck, core.configuration};
    // Owned products come from two sources, the web and the configuration, whose checks are handed
    // over as a list. A further source would be added to that list.
    OwnedProductsConnector ownedConnector{owned, {apiOwnedCheck, staticOwnedCheck}, installedScan};

    // Four checks of one class, told apart by the kind of download. The first two are built from
    // the same arguments and differ only in who uses them: `detailsConnector`, for example, gets
    // the one for installed updates but not the one for media. Since all four have the same type,
    // the compiler accepts them in swapped order wherever they are passed on.
    PALDownloadCheck installedUpdatesCheck{core.easyPal, core.api, ProductDownload::Update, owned};
    PALDownloadCheck mediumUpdatesCheck{core.easyPal, core.api, ProductDownload::Update, owned};
    PALDownloadCheck fullProductsCheck{core.easyPal, core.api, ProductDownload::FullProduct, owned};
    PALDownloadCheck playersCheck{core.easyPal, core.api, ProductDownload::Player, owned};

    RealProductInfoDownload productInfo{core.api,
                                        core.settings,
                                        toQString(core.temporaryFolder),
                                        RealProductInfoDownload::defaultUpdateInterval,
                                        RealProductInfoDownload::defaultRetryInterval,
                                        defaultSharedProductInfoDirectory(),
                                        defaultUserProductInfoDirectory(),
                                        realFileSystemFunctions()};
    ProductInfoDownloadConnector productInfoConnector{productInfo, core.selfUpdateCheck, installedScan};
    AllProductResourcesRetrieval resources{core.api};
    ProductResourcesRetrievalConnector resourcesConnector{resources, logIn, productInfo};

    VolumeMonitor volumeMonitor;
    // The static check of owned products is not among these. Its own connector ties it to the
    // configuration instead.
    GlobalRefresh globalRefresh{installedScan, installedUpdatesCheck, mediumUpdatesCheck, fullProductsCheck,
                                playersCheck,  apiOwnedCheck,         resources,          relevant};
    // The inner braces gather all of these into a single argument. It takes `globalRefresh` as
    // well as the checks that one is built from, so it has to stand below it. `DeploymentServices`
    // connects its orchestrator to the `forgettingAccount` signal of this object.
    AvailableDownloadsConnector availableDownloads{
        {core.api, core.easyPal, installedScan, downloads, installedUpdatesCheck, mediumUpdatesCheck, fullProductsCheck,
         playersCheck, apiOwnedCheck, owned, volumeMonitor, core.log, globalRefresh, logIn, relevant, productInfo}};

    // The three lists share one class as well, so a swapped order would compile in both connectors
    // below. They are not in `workerObjects` and stay on the thread that built them, while those
    // connectors are listed for the worker thread.
    DownloadListModel updatesList;
    DownloadListModel fullProductsList;
    DownloadListModel installedList;
    DeployableProductsAvailableCheck deployableCheck{downloads};
    ProductsModelConnector detailsConnector{
        details,          installedUpdatesCheck, fullProductsCheck, playersCheck,  updatesList,
        fullProductsList, installedList,         resources,         installedScan, owned};
    // Gets no scan and none of the four download checks, so it learns of their findings through
    // the models and lists. It stands last because it takes members from the whole struct, down to
    // `deployableCheck`.
    SyncDownloadsConnector listsConnector{core.easyPal,     downloads,     installations,   updatesList,
                                          fullProductsList, installedList, deployableCheck, owned,
                                          installed,        details,       relevant};

private:
    HalvexAPIConfiguration apiConfiguration() const;
};

} // namespace qv::cloud::client
