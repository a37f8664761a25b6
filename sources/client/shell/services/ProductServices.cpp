/*
 * Starts the volume monitor on request, lists the objects that belong on the worker thread, and
 * builds the web API client's configuration from the current settings.
 */
#include "client/shell/services/ProductServices.h"

namespace qv::cloud::client {

ProductServices::ProductServices(CoreServices& core, LogInModel& logIn)
    : core(core)
    , logIn(logIn)
{
    // Queued, so that `start` runs from the event loop of the monitor's own thread and not inside
    // the emission. The monitor is not in `workerObjects`, so that thread is the one that built
    // it.
    QObject::connect(&availableDownloads, &AvailableDownloadsConnector::startVolumeMonitor, &volumeMonitor,
                     &VolumeMonitor::start, Qt::QueuedConnection);
}

QObjectList ProductServices::workerObjects()
{
    return {&downloads,
            &installations,
            &installed,
            &owned,
            &details,
            &reinstallations,
            &relevant,
            &installedScan,
            &installedScanConnector,
            &apiOwnedCheck,
            &staticOwnedCheck,
            &staticOwnedConnector,
            &ownedConnector,
            &installedUpdatesCheck,
            &mediumUpdatesCheck,
            &fullProductsCheck,
            &playersCheck,
            &productInfo,
            &productInfoConnector,
            &resources,
            &globalRefresh,
            &availableDownloads,
            &deployableCheck,
            &detailsConnector,
            &listsConnector};
}

HalvexAPIConfiguration ProductServices::apiConfiguration() const
{
    // Put together anew on each call, so a changed app token counts from the next call on.
    return {core.configuration.apiAppToken().toStdString(),
            apiClientConfig(core.configuration, core.transport, core.cloudShutdown.get_token())};
}

} // namespace qv::cloud::client
