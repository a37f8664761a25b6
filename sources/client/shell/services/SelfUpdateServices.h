#pragma once

#include "client/deployment/download/Aria2DownloadHandleFactory.h"
#include "client/deployment/selfupdate/RealSelfUpdateDownloadSizeCheck.h"
#include "client/deployment/selfupdate/RealSelfUpdateInstallation.h"
#include "client/deployment/selfupdate/SelfUpdateDownload.h"
#include "client/shell/services/CoreServices.h"
#include "client/shell/services/TelemetryServices.h"

namespace qv::cloud::client {

/// The chain from an update of Portavo itself to the hand-over to the updater, and what sets its check off.
struct SelfUpdateServices
{
    SelfUpdateServices(CoreServices& core, TelemetryServices& telemetry);

    QObjectList workerObjects();

    /// Wires the chain. Not before the settings are loaded, or a stored "HideWelcomeScreen" would start the check ahead
    /// of the helper tool's.
    void initSelfUpdate();

    CoreServices& core;
    TelemetryServices& telemetry;

    Aria2DownloadHandleFactory downloadFactory;
    RealSelfUpdateDownloadSizeCheck sizeCheck{telemetry.selfUpdateDownloads};
    SelfUpdateDownload download{core.api, core.easyPal, core.temporaryFolder, telemetry.selfUpdateDownloads,
                                downloadFactory};
    RealSelfUpdateInstallation installation;

private:
    void startCheckIfAllowed();
    void checkSize(ProductDownloadInfo const& update);
    void startDownload(ProductDownloadInfo const& update);
};

} // namespace qv::cloud::client
