/*
 * Builds the objects that download, install and relocate products, and joins them by reference.
 * The product orchestrator is given the scheduler, the installers and the disk space check;
 * connectors tie these to the state models in `ProductServices`, and telemetry objects report on
 * them. Members are initialised in the order of their declaration and take references to earlier
 * ones, so a member must stand below everything it is given. Destruction runs the other way, so
 * users go before what they use.
 */
#pragma once

#include "client/deployment/content/ContentInstallationConnector.h"
#include "client/deployment/content/RealContentDeploymentOrchestrator.h"
#include "client/deployment/content/RealContentInstallation.h"
#include "client/deployment/diskspace/DiskSpaceCalculator.h"
#include "client/deployment/diskspace/RealDiskSpaceChecker.h"
#include "client/deployment/diskspace/RealStorageInformation.h"
#include "client/deployment/download/AlternativeDownloadScheduler.h"
#include "client/deployment/download/ProductDownloadConnector.h"
#include "client/deployment/installation/InstallerManagerWithProductsScan.h"
#include "client/deployment/installation/ProductInstallationConnector.h"
#include "client/deployment/installation/RealInstallerManager.h"
#include "client/deployment/notification/PortavoRpcNotificationServerConnector.h"
#include "client/deployment/notification/RealPortavoRpcNotificationServer.h"
#include "client/deployment/orchestration/AvxCompatibilityChecker.h"
#include "client/deployment/orchestration/RealDeploymentOrchestrator.h"
#include "client/deployment/relocation/ProductRelocationModelConnector.h"
#include "client/deployment/relocation/ProductRelocationTelemetry.h"
#include "client/deployment/relocation/RealProductRelocationModel.h"
#include "client/deployment/telemetry/DownloadSchedulerTelemetry.h"
#include "client/deployment/telemetry/InstallerTelemetry.h"
#include "client/shell/services/ProductServices.h"
#include "client/shell/services/TelemetryServices.h"
#include "installer/Installer.h"

namespace qv::cloud::client {

/// The road from a request to an installed product, and the moving of installed ones.
struct DeploymentServices
{
    DeploymentServices(CoreServices& core, ProductServices& products, TelemetryServices& telemetry);

    QObjectList workerObjects();

    // These three come first because the initialisers below read them. What they refer to has to
    // outlive this struct.
    CoreServices& core;
    ProductServices& products;
    TelemetryServices& telemetry;

    // Shares `products.reinstallations` with both installer managers below, so all three work with
    // the same record of reinstallations.
    AlternativeDownloadScheduler scheduler{core.temporaryFolder, aria2DownloadFactory(core.api, core.easyPal),
                                           core.configuration, products.reinstallations};
    ProductDownloadConnector downloadConnector{products.downloads, scheduler};
    DownloadSchedulerTelemetry downloadTelemetry{scheduler, products.downloads, telemetry.productDownloads};

    RealInstallerManager<installer::Installer> installers{core.easyPal, core.configuration, core.temporaryFolder,
                                                          products.reinstallations, sendInstallFunction};
    // Wraps `installers` and adds the scan of installed products. The orchestrator gets this
    // wrapper, while the installation connector, the telemetry and the notifier connector get the
    // inner manager.
    InstallerManagerWithProductsScan verifiedInstallers{installers, products.installedScan, products.reinstallations};
    ProductInstallationConnector installationConnector{products.installations, installers};
    InstallerTelemetry<InstallerManager> installationTelemetry{installers, telemetry.productInstallations};

    RealStorageInformation storage;
    DiskSpaceCalculator spaceInUse{core.easyPal, products.downloads, products.installations};
    // The two bound functions hold the addresses of `spaceInUse` and `scheduler`. Both are
    // therefore declared above, and this struct has to stay where it was built. The tests for an
    // existing folder and for FAT32 are passed in as functions too.
    RealDiskSpaceChecker diskSpace{storage,
                                   core.easyPal,
                                   products.downloads,
                                   core.configuration,
                                   [](QString const& path) { return QDir(path).exists(); },
                                   std::bind_front(&DiskSpaceCalculator::calculateRequiredSizes, &spaceInUse),
                                   std::bind_front(&DownloadScheduler::downloadPathSupportsPreallocation, &scheduler),
                                   isFAT32FileSystem};
    AvxCompatibilityChecker avx;
    // Takes the wrapped installers, not the plain ones. `diskSpace` and `avx` are handed to nobody
    // else in this struct.
    RealDeploymentOrchestrator orchestrator{core.easyPal,           scheduler, verifiedInstallers, products.downloads,
                                            products.installations, diskSpace, products.relevant,  avx};

    RealContentInstallation content{core.easyPal, core.log};
    ContentInstallationConnector contentConnector{content, products.installations};
    InstallerTelemetry<ContentInstallation> contentTelemetry{content, telemetry.contentInstallations};
    // Unlike the product orchestrator, this one gets neither a scheduler nor a disk space check,
    // only the content installation, the scan and two of the product models.
    RealContentDeploymentOrchestrator contentOrchestrator{core.easyPal, content, products.installedScan,
                                                          products.installations, products.owned};

    RealPortavoRpcNotificationServer notifier;
    // Gets the content installation as well as the product installers, so one notification server
    // covers both.
    PortavoRpcNotificationServerConnector notifierConnector{notifier, content, installers};

    RealProductRelocationModel relocation{core.easyPal};
    ProductRelocationModelConnector relocationConnector{relocation, core.log, products.installedScan,
                                                        products.installed};
    ProductRelocationTelemetry relocationTelemetry{relocation, telemetry.relocations, telemetry.batchRelocations};

private:
    void initDownloadSchedulerSync();
};

} // namespace qv::cloud::client
