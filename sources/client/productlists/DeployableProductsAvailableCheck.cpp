#include "client/productlists/DeployableProductsAvailableCheck.h"

#include "client/productstate/downloads/ProductDownloadsModel.h"

#include <algorithm>

namespace qv::cloud::client {

namespace {

bool isDeployableUpdate(DownloadListModel::Download const& row)
{
    return row.status == DownloadListModel::UnknownStatus || row.status == DownloadListModel::UpdateDownloadFailedStatus
           || row.status == DownloadListModel::UpdateInstallFailedStatus;
}

} // namespace

DeployableProductsAvailableCheck::DeployableProductsAvailableCheck(ProductDownloadsModel const& downloads)
    : m_downloads(downloads)
{
}

bool DeployableProductsAvailableCheck::handleInstallMediaCase(DownloadListModel::eDeploymentSource source,
                                                              commons::DownloadID const& id) const
{
    // A download from the cloud that is complete is on its way to the installer already.
    if (source != DownloadListModel::MediaAndUpdateDownloadDeploymentSource) {
        return source == DownloadListModel::MediaDeploymentSource;
    }

    auto const onMedium = m_downloads.getProductDownloadByID(id);
    auto const update = m_downloads.updateDownload(onMedium.upid(), onMedium.version());
    if (!update.found()) {
        return update.status == ProductDownloadLookup::NotFound;
    }
    return update.download.state() == ProductDownload::Idle || update.download.state() == ProductDownload::Failed;
}

void DeployableProductsAvailableCheck::numberOfDeployableProductsAvailable(
    ProductDownload::eType type, QVector<DownloadListModel::Download> const& rows)
{
    if (type == ProductDownload::FullProduct || type == ProductDownload::Player) {
        Q_EMIT deployableFullProductsFound(
            std::ranges::any_of(rows, [this](auto const& row) { return isDeployableFullProduct(row); }));
    } else if (type == ProductDownload::Update) {
        Q_EMIT deployableUpdatesFound(std::ranges::any_of(rows, isDeployableUpdate));
    }
}

bool DeployableProductsAvailableCheck::isDeployableFullProduct(DownloadListModel::Download const& row) const
{
    if (row.isOemProduct) {
        return false;
    }

    switch (row.status) {
    case DownloadListModel::UnknownStatus:
    case DownloadListModel::FullProductDownloadFailedStatus:
    case DownloadListModel::FullProductInstallFailedStatus:
    case DownloadListModel::InstallationBrokenStatus:
        return true;
    case DownloadListModel::FullProductDownloadCompleteStatus:
        return handleInstallMediaCase(row.deploymentSource, row.downloadID);
    default:
        return false;
    }
}

} // namespace qv::cloud::client

#include "moc_DeployableProductsAvailableCheck.cpp"
