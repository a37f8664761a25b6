#include "client/shell/automation/PVKeywords.h"

#include "client/deployment/orchestration/DeploymentOrchestrator.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace qv::cloud::client {
namespace {

using enum DownloadListModel::eStatus;

bool hasSucceeded(DownloadListModel::eStatus status)
{
    return status == FullProductInstallSuccessStatus || status == UpdateInstallSuccessStatus;
}

bool hasFinished(DownloadListModel::eStatus status)
{
    constexpr std::array failures{
        FullProductDownloadProblemStatus, FullProductDownloadFailedStatus, FullProductInstallFailedStatus,
        UpdateDownloadProblemStatus,      UpdateDownloadFailedStatus,      UpdateInstallFailedStatus,
        InstallationBrokenStatus,
    };
    return hasSucceeded(status) || std::ranges::find(failures, status) != failures.end();
}

QModelIndex findProductIndex(QAbstractItemModel const& list, std::string const& name)
{
    auto const wanted = QString::fromStdString(name);
    for (int row = 0; row < list.rowCount(); ++row) {
        if (auto const index = list.index(row, 0); index.data().toString() == wanted) {
            return index;
        }
    }
    return {};
}

QVariant getProductData(DownloadListModel const& list, std::string const& name, int role)
{
    auto const index = findProductIndex(list, name);
    if (!index.isValid()) {
        throw std::runtime_error("Couldn't find product: " + name);
    }
    return index.data(role);
}

commons::DownloadID getProductDownloadID(DownloadListModel const& list, std::string const& name)
{
    return commons::toDownloadID(
        getProductData(list, name, DownloadListModel::DownloadIDRole).toString().toStdString());
}

DownloadListModel::eStatus getProductStatus(DownloadListModel const& list, std::string const& name)
{
    return getProductData(list, name, DownloadListModel::StatusRole).value<DownloadListModel::eStatus>();
}

void postDeployment(DeploymentOrchestrator& orchestrator, commons::DownloadID const& id)
{
    QMetaObject::invokeMethod(&orchestrator, [&orchestrator, id] { orchestrator.deploy(id); });
}

} // namespace

int PVKeywords::numberOfNotInstalledProducts() const
{
    return notInstalled.rowCount();
}

int PVKeywords::numberOfAvailableUpdates() const
{
    return updates.rowCount();
}

bool PVKeywords::isNotInstalledProductAvailable(std::string const& name) const
{
    return findProductIndex(notInstalled, name).isValid();
}

bool PVKeywords::isUpdateAvailable(std::string const& name) const
{
    return findProductIndex(updates, name).isValid();
}

bool PVKeywords::isProductInstalled(std::string const& name) const
{
    return findProductIndex(installed, name).isValid();
}

void PVKeywords::deployNotInstalledProduct(std::string const& name) const
{
    postDeployment(orchestrator, getProductDownloadID(notInstalled, name));
}

bool PVKeywords::hasFullProductDeploymentFinished(std::string const& name) const
{
    return hasFinished(getFullProductDeploymentStatus(name));
}

bool PVKeywords::hasFullProductDeploymentSucceeded(std::string const& name) const
{
    return hasSucceeded(getFullProductDeploymentStatus(name));
}

DownloadListModel::eStatus PVKeywords::getFullProductDeploymentStatus(std::string const& name) const
{
    return getProductStatus(notInstalled, name);
}

void PVKeywords::deployUpdate(std::string const& name) const
{
    postDeployment(orchestrator, getProductDownloadID(updates, name));
}

bool PVKeywords::hasUpdateInstallationFinished(std::string const& name) const
{
    return hasFinished(getUpdateDeploymentStatus(name));
}

bool PVKeywords::hasUpdateInstallationSucceeded(std::string const& name) const
{
    return hasSucceeded(getUpdateDeploymentStatus(name));
}

DownloadListModel::eStatus PVKeywords::getUpdateDeploymentStatus(std::string const& name) const
{
    return getProductStatus(updates, name);
}

} // namespace qv::cloud::client
