/*
 * Wires up the deployment objects that the header builds. Both orchestrators report to the shared
 * log, a forgotten account reaches the product orchestrator at once, and the configuration and the
 * scheduler are kept on the same download folder. The constructor does this while everything still
 * lives on the thread that built it; `workerObjects` then names what belongs on the worker thread.
 */
#include "client/shell/services/DeploymentServices.h"

namespace qv::cloud::client {

DeploymentServices::DeploymentServices(CoreServices& core, ProductServices& products, TelemetryServices& telemetry)
    : core(core)
    , products(products)
    , telemetry(telemetry)
{
    QObject::connect(&orchestrator, &RealDeploymentOrchestrator::logStateChanged, &core.log, &LogModel::log);
    QObject::connect(&contentOrchestrator, &ContentDeploymentOrchestrator::logStateChanged, &core.log, &LogModel::log);
    // Both live on the worker thread; a queued call would come after the downloads it is to cancel are forgotten.
    QObject::connect(&products.availableDownloads, &AvailableDownloadsConnector::forgettingAccount, &orchestrator,
                     &RealDeploymentOrchestrator::forgetAccount, Qt::DirectConnection);
    initDownloadSchedulerSync();
}

QObjectList DeploymentServices::workerObjects()
{
    // A new member whose slots must run on the worker thread has to be added here, or it stays on
    // the thread that built it.
    return {&scheduler,
            &downloadConnector,
            &downloadTelemetry,
            &installers,
            &verifiedInstallers,
            &installationConnector,
            &installationTelemetry,
            &orchestrator,
            &content,
            &contentConnector,
            &contentTelemetry,
            &contentOrchestrator,
            &notifier,
            &notifierConnector,
            &relocation,
            &relocationConnector,
            &relocationTelemetry};
}

void DeploymentServices::initDownloadSchedulerSync()
{
    auto& configuration = core.configuration;
    QObject::connect(&configuration, &Configuration::downloadLocationChanged, &scheduler,
                     &DownloadScheduler::setDownloadLocation);
    // A folder that the scheduler reports as invalid is replaced in the configuration, whose
    // change signal then carries the standard folder back to the scheduler.
    QObject::connect(&scheduler, &DownloadScheduler::invalidDownloadLocation, &configuration,
                     [&configuration] { configuration.setDownloadLocation(standardDownloadLocation()); });
    // Comes after both connections, so that a stored folder which the scheduler rejects here is
    // already replaced during construction.
    scheduler.setDownloadLocation(configuration.downloadLocation());
}

} // namespace qv::cloud::client
