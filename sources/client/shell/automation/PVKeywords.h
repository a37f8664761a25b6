#pragma once

#include "client/productlists/DownloadListModel.h"

#include <string>

namespace qv::cloud::client {

class DeploymentOrchestrator;

/// What a test runner asks of the three product lists. For the GUI thread.
///
/// A product is named exactly as its list shows it. Apart from `isListed`, every function throws `std::runtime_error`
/// for a product that the list does not hold.
struct PVKeywords
{
    static bool isListed(DownloadListModel const& list, std::string const& name);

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
