#include "client/deployment/installation/ProductInstallationConnector.h"

#include "client/deployment/installation/InstallerManager.h"
#include "client/productstate/installations/ProductInstallationsModel.h"

namespace qv::cloud::client {

ProductInstallationConnector::ProductInstallationConnector(ProductInstallationsModel& model, InstallerManager& manager)
    : m_model(model)
{
    connect(&manager, &InstallerManager::enqueued, this, &ProductInstallationConnector::installerEnqueued);
    connect(&manager, &InstallerManager::started, this, &ProductInstallationConnector::installerStarted);
    connect(&manager, &InstallerManager::progress, this, &ProductInstallationConnector::installerProgress);
    connect(&manager, &InstallerManager::succeeded, this, &ProductInstallationConnector::installerSucceeded);
    connect(&manager, &InstallerManager::failed, this, &ProductInstallationConnector::installerFailed);
}

void ProductInstallationConnector::installerEnqueued(InstallableArtifact const& artifact)
{
    m_model.update(artifact.upid, ProductInstallationsModel::SetQueued{});
}

void ProductInstallationConnector::installerStarted(InstallableArtifact const& artifact)
{
    m_model.update(artifact.upid, ProductInstallationsModel::SetActive{0});
}

void ProductInstallationConnector::installerProgress(InstallableArtifact const& artifact, float progress)
{
    m_model.update(artifact.upid, ProductInstallationsModel::SetActive{progress});
}

void ProductInstallationConnector::installerSucceeded(InstallableArtifact const& artifact)
{
    m_model.update(artifact.upid, ProductInstallationsModel::SetSuccess{});
}

void ProductInstallationConnector::installerFailed(InstallableArtifact const& artifact, Error const& error)
{
    m_model.update(artifact.upid, ProductInstallationsModel::SetFailed{error.userMessage});
}

} // namespace qv::cloud::client
