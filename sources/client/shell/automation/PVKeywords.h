#pragma once

#include "client/productlists/DownloadListModel.h"

#include <string>

namespace qv::cloud::client {

class DeploymentOrchestrator;

/// What a test runner asks of the three product lists. For the GUI thread.
///
/// A product is named exactly as its list shows it. Deploying a product that its list does not hold, or asking for
/// that deployment's state, throws `std::runtime_error`.
struct PVKeywords
{
    int numberOfNotInstalledProducts() const;
    int numberOfAvailableUpdates() const;
    bool isNotInstalledProductAvailable(std::string const& name) const;
    bool isUpdateAvailable(std::string const& name) const;
    bool isProductInstalled(std::string const& name) const;

    void deployNotInstalledProduct(std::string const& name) const;
    bool hasFullProductDeploymentFinished(std::string const& name) const;
    bool hasFullProductDeploymentSucceeded(std::string const& name) const;
    DownloadListModel::eStatus getFullProductDeploymentStatus(std::string const& name) const;

    void deployUpdate(std::string const& name) const;
    bool hasUpdateInstallationFinished(std::string const& name) const;
    bool hasUpdateInstallationSucceeded(std::string const& name) const;
    DownloadListModel::eStatus getUpdateDeploymentStatus(std::string const& name) const;

    DeploymentOrchestrator& orchestrator;
    DownloadListModel const& notInstalled;
    DownloadListModel const& updates;
    DownloadListModel const& installed;
};

} // namespace qv::cloud::client
