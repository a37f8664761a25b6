#pragma once

namespace qv::cloud::client {

class ProductDownload;
class ProductInstallationsModel;

enum class DeploymentStatus
{
    Deployable,
    InProgress,
    /// Installed during this run of the application.
    AlreadyDeployed,
};

/// Whether a deployment of `download` may begin now.
[[nodiscard]] DeploymentStatus deploymentStatus(ProductDownload const& download,
                                                ProductInstallationsModel const& installations);

} // namespace qv::cloud::client
