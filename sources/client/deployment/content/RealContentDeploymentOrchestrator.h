#pragma once

#include "client/deployment/content/ContentDeploymentOrchestrator.h"
#include "client/deployment/content/ContentInstallation.h"

#include <memory>
#include <mutex>
#include <set>

namespace qv::cloud::client {

class IEasyPAL;
class InstalledProductsScan;
class OwnedProductsModel;
class ProductInstallationsModel;
struct ProductInstallation;

/// Starts the content installation and learns its result from the installations model. That result must arrive before
/// `installLibrary` returns, so the installation, its connector and the model all share this object's thread.
class RealContentDeploymentOrchestrator final : public ContentDeploymentOrchestrator
{
    Q_OBJECT

public:
    RealContentDeploymentOrchestrator(IEasyPAL const& pal, ContentInstallation& installation,
                                      InstalledProductsScan& scan, ProductInstallationsModel const& installations,
                                      OwnedProductsModel const& ownedProducts);

    void deployByUpid(commons::UPID const& upid, QString const& path, bool isAddLibrary) override;

private:
    void deploy(commons::UPID const& upid, QV::PA::SNPID const& snpid, QString const& path, bool isAddLibrary);
    bool isInstallationDue(commons::UPID const& upid) const;
    void triggerNextStepAfterProductInstallationChanged(commons::UPID const& upid, ProductInstallation const& before,
                                                        ProductInstallation const& after);
    std::shared_ptr<EventContext> createEventContext(commons::UPID const& upid,
                                                     ContentInstallation::InstallType installType) const;

    void setPending(commons::UPID const& upid, bool pending);
    bool isPending(commons::UPID const& upid) const;

    IEasyPAL const& m_pal;
    ContentInstallation& m_installation;
    InstalledProductsScan& m_scan;
    OwnedProductsModel const& m_ownedProducts;
    ProductInstallationsModel const& m_installations;
    mutable std::mutex m_mutex;
    /// Tells our own jobs from those of the installer queue.
    std::set<commons::UPID> m_pending;
};

} // namespace qv::cloud::client
