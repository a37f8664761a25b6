#pragma once

#include "client/cloud/api/HalvexApi.h"
#include "client/cloud/selfupdate/ApiSelfUpdateCheck.h"
#include "client/common/ClientVersion.h"
#include "client/common/Configuration.h"
#include "client/common/FileLocations.h"
#include "client/common/LogModel.h"
#include "client/common/SystemQueries.h"
#include "client/common/settings/ApplicationSettings.h"
#include "client/common/settings/ConfigurationPersistor.h"
#include "client/productlibrary/EasyPAL.h"
#include "client/productlibrary/TheRealPAL.h"
#include "client/productstate/scans/PALLoggerQT.h"
#include "client/shell/startup/RealApplicationLocationCheck.h"
#include "client/shell/startup/RealHelperToolInstallCheck.h"
#include "libs/commons/CatalogueConstants.h"

#include <QCoreApplication>

#include <stop_token>

namespace qv::httptransport {
class Transport;
}

namespace qv::cloud::client {

/// What every other area builds on: the settings, the cloud, the product library and the checks at start-up.
struct CoreServices
{
    explicit CoreServices(httptransport::Transport& transport);

    QObjectList workerObjects();

    /// What every cloud call goes through.
    httptransport::Transport& transport;

    ApplicationSettings settings;
    Configuration configuration;
    ConfigurationPersistor persistor{configuration, settings};
    LogModel log;
    boost::filesystem::path const temporaryFolder = SystemTemporaryPath::path();

    /// Ends every call to the cloud, whoever makes it.
    std::stop_source cloudShutdown;
    HalvexApi api{configuration, transport, cloudShutdown.get_token()};

    TheRealPAL pal;
    PALLoggerQT palLogger;
    EasyPAL easyPal{pal, palLogger};

    RealApplicationLocationCheck locationCheck{QCoreApplication::applicationFilePath()};
    RealHelperToolInstallCheck helperCheck;
    /// Everything to do with products waits for its `upToDate`.
    ApiSelfUpdateCheck selfUpdateCheck{api, commons::s_clientUpid, s_clientVersion, platformAsSdkPlatform(),
                                       osVersionAsVersionNumber()};
};

} // namespace qv::cloud::client
