/*
 * Parses the texts of the window's requests into identifiers and emits typed signals, which
 * DeploymentOrchestratorViewModelConnector links to the orchestrator and the reinstallation model.
 * No state is kept here, and a request whose text does not parse emits nothing.
 */
#include "client/viewmodels/deployment/DeploymentOrchestratorViewModel.h"

#include "client/viewmodels/Identifiers.h"

namespace qv::cloud::client {

void DeploymentOrchestratorViewModel::deploy(QString const& downloadId, QString const& upid, bool isReinstall)
{
    auto const download = parseDownloadId(downloadId);
    auto const product = parseUpid(upid);
    // Both texts are parsed before the first signal, so a bad product identifier cannot start a
    // deployment that lacks its reinstall flag.
    if (!download || !product) {
        return;
    }

    Q_EMIT deployRequested(*download);
    Q_EMIT reinstallModelUpdateRequested(*product, isReinstall);
}

void DeploymentOrchestratorViewModel::deployAllFromNotInstalled()
{
    Q_EMIT deployAllFromNotInstalledRequested();
}

void DeploymentOrchestratorViewModel::deployAllFromAvailableUpdates()
{
    Q_EMIT deployAllFromAvailableUpdatesRequested();
}

void DeploymentOrchestratorViewModel::pause(QString const& upid)
{
    if (auto const product = parseUpid(upid)) {
        Q_EMIT pauseRequested(*product);
    }
}

void DeploymentOrchestratorViewModel::cancel(QString const& upid)
{
    if (auto const product = parseUpid(upid)) {
        Q_EMIT cancelRequested(*product);
    }
}

} // namespace qv::cloud::client

#include "moc_DeploymentOrchestratorViewModel.cpp"
