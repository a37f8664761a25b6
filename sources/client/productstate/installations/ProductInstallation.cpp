#include "client/productstate/installations/ProductInstallation.h"

namespace qv::cloud::client {

bool hasReachedInstaller(ProductDownload const& download, ProductInstallation const& installation)
{
    using enum ProductInstallation::Status;
    if (download.state() == ProductDownload::Complete) {
        return installation.status != None;
    }

    // A later update is offered anew after the last one was installed, and a failed installation is retried from
    // whatever download is there now.
    bool const isUntouchedFullProduct =
        download.type() != ProductDownload::Update && download.state() == ProductDownload::Idle;
    bool const isInstallerJob = installation.kind == ProductInstallation::Kind::Installer;
    auto const status = installation.status;
    return isUntouchedFullProduct && isInstallerJob && (status == Queued || status == Active || status == Success);
}

} // namespace qv::cloud::client
