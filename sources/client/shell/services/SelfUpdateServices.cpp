/*
 * Joins the steps of a self-update into a chain of signals: a found update has its size checked, a
 * successful size check starts the download, and a finished download starts the installation. Each
 * step waits for the success of the one before, so a failure ends the chain. `initSelfUpdate` is
 * to be called once, since a second call would connect the lambdas again and run their steps
 * twice.
 */
#include "client/shell/services/SelfUpdateServices.h"

#include "client/shell/startup/CommandLineArgumentsCache.h"

namespace qv::cloud::client {

SelfUpdateServices::SelfUpdateServices(CoreServices& core, TelemetryServices& telemetry)
    : core(core)
    , telemetry(telemetry)
{
}

void SelfUpdateServices::initSelfUpdate()
{
    auto& check = core.selfUpdateCheck;
    // The signal may come for either value. `startCheckIfAllowed` reads the setting again, so a
    // change to false starts nothing.
    QObject::connect(&core.configuration, &Configuration::hideWelcomeScreenChanged, &check,
                     [this] { startCheckIfAllowed(); });
    QObject::connect(&core.helperCheck, &HelperToolInstallCheck::helperToolInstallStatusChanged, &check,
                     [this](HelperToolInstallStatus status) {
                         if (status == HelperToolInstallStatus::Current) {
                             startCheckIfAllowed();
                         }
                     });

    QObject::connect(&check, &SelfUpdateCheck::updateFound, &sizeCheck,
                     [this](ProductDownloadInfo const& update) { checkSize(update); });
    QObject::connect(&sizeCheck, &SelfUpdateDownloadSizeCheck::success, &download,
                     [this](ProductDownloadInfo const& update) { startDownload(update); });
    QObject::connect(&download, &ISelfUpdateDownload::succeeded, &installation, &SelfUpdateInstallation::start);
}

QObjectList SelfUpdateServices::workerObjects()
{
    return {&sizeCheck, &download, &installation};
}

void SelfUpdateServices::startCheckIfAllowed()
{
    if (core.configuration.hideWelcomeScreen() && core.locationCheck.status() == ApplicationLocationStatus::Writable) {
        core.selfUpdateCheck.start();
    }
}

void SelfUpdateServices::checkSize(ProductDownloadInfo const& update)
{
    // `restore` picks this list up at a later start. Qt puts the program first, which is what
    // `restore` counts on.
    CommandLineArgumentsCache::save(QCoreApplication::arguments());
    sizeCheck.start(update, core.configuration.downloadLocation().toLocalFile());
}

void SelfUpdateServices::startDownload(ProductDownloadInfo const& update)
{
    // `start` takes no arguments, so everything has to be set before it. Proxy and folder are read
    // now, not when the update was found.
    download.setProductDownloadInfo(update);
    download.setProxySettings(core.configuration.proxyAddress());
    download.setDownloadDir(core.configuration.downloadLocation());
    download.start();
}

} // namespace qv::cloud::client
