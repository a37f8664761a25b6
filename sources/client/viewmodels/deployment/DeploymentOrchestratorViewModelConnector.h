#pragma once

#include <QObject>

namespace qv::cloud::client {

class DeploymentOrchestrator;
class DeploymentOrchestratorViewModel;
class IProductReinstallationModel;

/// Carries the window's deployment requests to the worker thread, in their order. Lives on the GUI thread.
class DeploymentOrchestratorViewModelConnector final : public QObject
{
public:
    DeploymentOrchestratorViewModelConnector(DeploymentOrchestratorViewModel const& viewModel,
                                             DeploymentOrchestrator& orchestrator,
                                             IProductReinstallationModel& reinstallations);
};

} // namespace qv::cloud::client
