#include "client/deployment/orchestration/DeploymentStatus.h"

#include "client/productstate/installations/ProductInstallationsModel.h"

namespace qv::cloud::client {
namespace {

DeploymentStatus statusOfInstallation(ProductInstallation::Status status)
{
    switch (status) {
    case ProductInstallation::Status::None:
    case ProductInstallation::Status::Failed:
        return DeploymentStatus::Deployable;
    case ProductInstallation::Status::Queued:
    case ProductInstallation::Status::Active:
        return DeploymentStatus::InProgress;
    case ProductInstallation::Status::Success:
        return DeploymentStatus::AlreadyDeployed;
    }
    Q_UNREACHABLE();
}

} // namespace

DeploymentStatus deploymentStatus(ProductDownload const& download, ProductInstallationsModel const& installations)
{
    if (auto const installation = installations.get(download.upid()); hasReachedInstaller(download, installation)) {
        return statusOfInstallation(installation.status);
    }

    switch (download.state()) {
    case ProductDownload::Idle:
    case ProductDownload::Failed:
    case ProductDownload::Paused:
    // Downloaded, and nothing has installed it yet.
    case ProductDownload::Complete:
        return DeploymentStatus::Deployable;
    case ProductDownload::Queued:
    case ProductDownload::Active:
    case ProductDownload::Problem:
        return DeploymentStatus::InProgress;
    }
    Q_UNREACHABLE();
}

} // namespace qv::cloud::client
