/*
 * Checks that a product is owned and due, has its library installed and announces the success.
 * `deployByUpid` finds the SNPID and `deploy` runs the installation, which blocks until the job
 * has ended. Meanwhile the installations model reports each change back to this object, and
 * `m_pending` tells whether the change belongs to a job started here. The mark must therefore be
 * set before `installLibrary` and cleared only after it.
 */
#include "client/deployment/content/RealContentDeploymentOrchestrator.h"

#include "client/common/Conversions.h"
#include "client/common/LoggingCategories.h"
#include "client/deployment/DisplayName.h"
#include "client/deployment/content/ContentMessages.h"
#include "client/deployment/telemetry/DeploymentTelemetry.h"
#include "client/productstate/installations/ProductInstallationsModel.h"
#include "client/productstate/installed/InstalledProductRow.h"
#include "client/productstate/installed/InstalledProductsScan.h"
#include "client/productstate/owned/OwnedProductsModel.h"

namespace qv::cloud::client {

RealContentDeploymentOrchestrator::RealContentDeploymentOrchestrator(IEasyPAL const& pal,
                                                                     ContentInstallation& installation,
                                                                     InstalledProductsScan& scan,
                                                                     ProductInstallationsModel const& installations,
                                                                     OwnedProductsModel const& ownedProducts)
    : m_pal(pal)
    , m_installation(installation)
    , m_scan(scan)
    , m_ownedProducts(ownedProducts)
    , m_installations(installations)
{
    connect(&installations, &ProductInstallationsModel::changed, this,
            &RealContentDeploymentOrchestrator::triggerNextStepAfterProductInstallationChanged);
}

void RealContentDeploymentOrchestrator::deployByUpid(commons::UPID const& upid, QString const& path, bool isAddLibrary)
{
    QV::PA::SNPID snpid;
    // A product that isn't owned, a failed lookup and a lookup that yields a null SNPID all end in
    // the same message, before any job or usage event exists.
    if (!m_ownedProducts.ownedActualProducts().contains(upid) || m_pal.getSNPID(upid, snpid) != QV::PA::ERROR_NO_ERROR
        || snpid.isNull()) {
        Q_EMIT logStateChanged(content::failureMessage(content::wrongLibraryText));
        return;
    }
    deploy(upid, snpid, path, isAddLibrary);
}

void RealContentDeploymentOrchestrator::deploy(commons::UPID const& upid, QV::PA::SNPID const& snpid,
                                               QString const& path, bool isAddLibrary)
{
    // A request that isn't due leaves only a debug line; the user gets no message.
    if (!isInstallationDue(upid)) {
        qCDebug(lcProductDownload) << "Don't know how to deploy" << toQString(upid);
        return;
    }

    using enum ContentInstallation::InstallType;
    // The success handler runs inside `installLibrary` and looks for this mark. Clearing it
    // afterwards keeps a later change of the same product from being announced as ours.
    setPending(upid, true);
    m_installation.installLibrary(upid, snpid, path, createEventContext(upid, isAddLibrary ? AddLibrary : Locate));
    setPending(upid, false);
}

bool RealContentDeploymentOrchestrator::isInstallationDue(commons::UPID const& upid) const
{
    using Status = ProductInstallation::Status;

    // The record of a success stays for the whole run, even when the library is moved away afterwards.
    auto const status = m_installations.get(upid).status;
    // A job that is queued or running is never started twice. After a success only a broken
    // location makes the product due again: a library moved to another folder can be located anew,
    // while one still in place is left alone.
    return status == Status::None || status == Status::Failed
           || (status == Status::Success && contentLocation(m_pal, upid).isBroken());
}

void RealContentDeploymentOrchestrator::triggerNextStepAfterProductInstallationChanged(
    commons::UPID const&, ProductInstallation const& before, ProductInstallation const& after)
{
    // Of a failure, the content installation has told the user already.
    auto const& upid = after.artifact.upid;
    // Changes that leave the status as it was are skipped, so one success gives one message. The
    // installer queue's jobs fail the `isPending` test.
    if (before.status == after.status || after.status != ProductInstallation::Status::Success || !isPending(upid)) {
        return;
    }

    // The scan is refreshed first, so that whoever reacts to the message comes after the refresh.
    m_scan.refresh(upid);
    Q_EMIT logStateChanged(content::installedMessage(displayNameOf(m_pal, upid)));
}

std::shared_ptr<EventContext>
RealContentDeploymentOrchestrator::createEventContext(commons::UPID const& upid,
                                                      ContentInstallation::InstallType installType) const
{
    using tracking::installation::LocateType;

    auto context = std::make_shared<EventContext>();
    // The attempt event and the outcome event both carry this id, which ties them together.
    context->installationId = generateInstallationID();
    context->locateType =
        installType == ContentInstallation::InstallType::AddLibrary ? LocateType::AddLibrary : LocateType::Locate;
    if (auto const type = trackedProductType(m_pal, upid)) {
        context->productType = *type;
    } else {
        // An unknown type doesn't stop the installation; the context just keeps its default
        // product type.
        qWarning() << "Unable to find product type from upid: " << toQString(upid);
    }
    return context;
}

void RealContentDeploymentOrchestrator::setPending(commons::UPID const& upid, bool pending)
{
    // The lock covers only the change to the set. Held across `installLibrary`, it would deadlock,
    // since the handler calls `isPending` on the same thread and `std::mutex` isn't recursive.
    std::scoped_lock const lock{m_mutex};
    if (pending) {
        m_pending.insert(upid);
    } else {
        m_pending.erase(upid);
    }
}

bool RealContentDeploymentOrchestrator::isPending(commons::UPID const& upid) const
{
    std::scoped_lock const lock{m_mutex};
    return m_pending.contains(upid);
}

} // namespace qv::cloud::client

#include "moc_RealContentDeploymentOrchestrator.cpp"
