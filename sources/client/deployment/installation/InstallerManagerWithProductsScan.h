#pragma once

#include "client/deployment/installation/InstallerManager.h"

#include <mutex>
#include <set>

namespace qv::cloud::client {

class InstalledProductsScan;
class IProductReinstallationModel;

/// Rescans each product that another manager has installed, which is what brings it into the list of installed
/// products. Its own `succeeded` comes only once a scan shows the very version that was to be installed, and
/// `restartRequired` never. Lives on the worker thread.
class InstallerManagerWithProductsScan final : public InstallerManager
{
public:
    InstallerManagerWithProductsScan(InstallerManager& manager, InstalledProductsScan& scan,
                                     IProductReinstallationModel& reinstallations);

    void enqueue(std::vector<InstallableArtifact> const& artifacts) override;
    [[nodiscard]] bool neverInstalledBefore() const override;

private:
    void triggerInstalledProductsScan(InstallableArtifact const& artifact);
    void onInstalledProductsScan();

    [[nodiscard]] bool isPending(InstallableArtifact const& artifact) const;
    [[nodiscard]] std::vector<InstallableArtifact> takeConfirmed();

    InstallerManager& m_manager;
    InstalledProductsScan& m_scan;
    IProductReinstallationModel& m_reinstallations;

    mutable std::mutex m_mutex;
    std::set<InstallableArtifact> m_pending;
};

} // namespace qv::cloud::client
