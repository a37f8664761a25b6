#include "client/deployment/installation/InstallerManagerWithProductsScan.h"

#include "client/common/Conversions.h"
#include "client/common/LoggingCategories.h"
#include "client/productstate/installations/IProductReinstallationModel.h"
#include "client/productstate/installed/InstalledProductsScan.h"

#include <unordered_map>

namespace qv::cloud::client {
namespace {

std::unordered_map<commons::UPID, commons::VersionNumber> installedVersions(InstalledProductsScan const& scan)
{
    std::unordered_map<commons::UPID, commons::VersionNumber> versions;
    auto const products = scan.products();
    for (auto const& product : products) {
        versions.emplace(product.upid, product.version);
    }
    return versions;
}

} // namespace

InstallerManagerWithProductsScan::InstallerManagerWithProductsScan(InstallerManager& manager,
                                                                   InstalledProductsScan& scan,
                                                                   IProductReinstallationModel& reinstallations)
    : m_manager(manager)
    , m_scan(scan)
    , m_reinstallations(reinstallations)
{
    connect(&manager, &InstallerManager::enqueued, this, &InstallerManager::enqueued);
    connect(&manager, &InstallerManager::started, this, &InstallerManager::started);
    connect(&manager, &InstallerManager::progress, this, &InstallerManager::progress);
    connect(&manager, &InstallerManager::failed, this, &InstallerManager::failed);
    connect(&manager, &InstallerManager::succeeded, this,
            &InstallerManagerWithProductsScan::triggerInstalledProductsScan);
    connect(&scan, &InstalledProductsScan::finished, this, &InstallerManagerWithProductsScan::onInstalledProductsScan);
}

void InstallerManagerWithProductsScan::enqueue(std::vector<InstallableArtifact> const& artifacts)
{
    {
        std::scoped_lock const lock(m_mutex);
        m_pending.insert(artifacts.begin(), artifacts.end());
    }
    m_manager.enqueue(artifacts);
}

bool InstallerManagerWithProductsScan::neverInstalledBefore() const
{
    return m_manager.neverInstalledBefore();
}

void InstallerManagerWithProductsScan::triggerInstalledProductsScan(InstallableArtifact const& artifact)
{
    if (isPending(artifact)) {
        m_scan.refresh(artifact.upid);
    }
}

void InstallerManagerWithProductsScan::onInstalledProductsScan()
{
    for (auto const& artifact : takeConfirmed()) {
        Q_EMIT succeeded(artifact, m_reinstallations.isReinstallation(artifact.upid));
    }
}

bool InstallerManagerWithProductsScan::isPending(InstallableArtifact const& artifact) const
{
    std::scoped_lock const lock(m_mutex);
    return m_pending.contains(artifact);
}

std::vector<InstallableArtifact> InstallerManagerWithProductsScan::takeConfirmed()
{
    auto const versions = installedVersions(m_scan);
    std::vector<InstallableArtifact> confirmed;

    std::scoped_lock const lock(m_mutex);
    for (auto const& artifact : m_pending) {
        auto const installed = versions.find(artifact.upid);
        if (installed == versions.end()) {
            qCDebug(lcProductDownload).noquote() << "Cannot get product" << toQString(artifact.upid);
        } else if (installed->second == artifact.version) {
            confirmed.push_back(artifact);
        }
    }
    for (auto const& artifact : confirmed) {
        m_pending.erase(artifact);
    }
    return confirmed;
}

} // namespace qv::cloud::client
