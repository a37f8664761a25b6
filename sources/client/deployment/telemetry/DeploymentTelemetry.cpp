#include "client/deployment/telemetry/DeploymentTelemetry.h"

#include "client/deployment/installation/InstallerManager.h"
#include "client/productlibrary/IEasyPAL.h"

namespace qv::cloud::client {
namespace {

using namespace tracking::installation;

std::string productNameOf(IEasyPAL const& pal, commons::UPID const& upid)
{
    std::string name;
    return pal.getProductName(upid, name) == QV::PA::ERROR_NO_ERROR ? name : std::string{};
}

} // namespace

std::optional<ProductType> trackedProductType(IEasyPAL const& pal, commons::UPID const& upid)
{
    auto type = QV::PA::eProductTypeUnknown;
    if (pal.getProductType(upid, type) != QV::PA::ERROR_NO_ERROR) {
        return std::nullopt;
    }

    switch (type) {
    case QV::PA::eProductTypeApplication:
        return ProductType::Application;
    case QV::PA::eProductTypePlugin:
        return ProductType::Plugin;
    default:
        return ProductType::Content;
    }
}

std::shared_ptr<EventContext> createInstallationContext(IEasyPAL const& pal, commons::UPID const& upid,
                                                        ProductDownload::eType type, InstallationTrigger trigger,
                                                        InstallationSource source)
{
    return std::make_shared<EventContext>(EventContext{
        .installationId = generateInstallationID(),
        .upid = upid,
        .installationType = type == ProductDownload::Update ? InstallationType::Update : InstallationType::Installation,
        .trigger = trigger,
        .source = source,
        .productType = trackedProductType(pal, upid).value_or(ProductType::Content),
    });
}

void trackInstallationAttempt(IEasyPAL const& pal, InstallerManager const& installerManager,
                              tracking::Sender<InstallationAttemptEvent> const& send, EventContext const& context,
                              commons::VersionNumber const& version, bool isBatch)
{
    send(makeInstallationAttemptEvent(context, productNameOf(pal, context.upid), version,
                                      installerManager.neverInstalledBefore(), isBatch));
}

} // namespace qv::cloud::client
