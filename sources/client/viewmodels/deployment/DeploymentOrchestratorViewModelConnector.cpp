/*
 * Links the signals of the view model straight to the orchestrator and the reinstallation model.
 * The connector is not the receiver of these connections, so they last until the sender or the
 * receiver is destroyed, not until the connector is.
 */
#include "client/viewmodels/deployment/DeploymentOrchestratorViewModelConnector.h"

#include "client/deployment/orchestration/DeploymentOrchestrator.h"
#include "client/productstate/installations/IProductReinstallationModel.h"
#include "client/viewmodels/deployment/DeploymentOrchestratorViewModel.h"

namespace qv::cloud::client {

DeploymentOrchestratorViewModelConnector::DeploymentOrchestratorViewModelConnector(
    DeploymentOrchestratorViewModel const& viewModel, DeploymentOrchestrator& orchestrator,
    IProductReinstallationModel& reinstallations)
{
    using ViewModel = DeploymentOrchestratorViewModel;

    // The default connection type queues the call, with a copy of its arguments, when the receiver
    // lives on another thread than the emitter.
    connect(&viewModel, &ViewModel::deployRequested, &orchestrator, &DeploymentOrchestrator::deploy);
    connect(&viewModel, &ViewModel::deployAllFromNotInstalledRequested, &orchestrator,
            &DeploymentOrchestrator::deployAllFromNotInstalled);
    connect(&viewModel, &ViewModel::deployAllFromAvailableUpdatesRequested, &orchestrator,
            &DeploymentOrchestrator::deployAllFromAvailableUpdates);
    connect(&viewModel, &ViewModel::pauseRequested, &orchestrator, &DeploymentOrchestrator::pause);
    connect(&viewModel, &ViewModel::cancelRequested, &orchestrator, &DeploymentOrchestrator::cancel);
    // The view model emits this after deployRequested, so the flag is sent off second.
    connect(&viewModel, &ViewModel::reinstallModelUpdateRequested, &reinstallations,
            &IProductReinstallationModel::setIsReinstallation);
}

} // namespace qv::cloud::client
