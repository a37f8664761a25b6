#include "client/deployment/telemetry/EventLoggerUpdates.h"

#include "client/common/Conversions.h"
#include "client/common/Error.h"
#include "client/productstate/installations/InstallableArtifact.h"

namespace qv::cloud::client {
namespace {

using Event = Telemetry::InstallationEvent;

constexpr unsigned versionComponents = 3;

Event::InstallerType installerTypeOf(ProductDownload::eType type)
{
    switch (type) {
    case ProductDownload::FullProduct:
        return Event::InstallerType::FullProduct;
    case ProductDownload::Update:
        return Event::InstallerType::Update;
    case ProductDownload::Player:
        return Event::InstallerType::Player;
    case ProductDownload::Content:
        return Event::InstallerType::Content;
    }
    return Event::InstallerType::Unknown;
}

void describe(PhaseEventLogger& logger, InstallableArtifact const& package, bool isReinstall)
{
    logger.update(stripVersionNumber(package.name), toQString(package.version, versionComponents), package.size,
                  installerTypeOf(package.type),
                  isReinstall ? Event::InstallationType::ReInstallation : Event::InstallationType::InitialInstallation,
                  package.hasLocalInstallMedia ? Event::Source::InstallMedia : Event::Source::HalvexApi);
}

} // namespace

void updateDownloadEventLogger(DownloadEventLogger& logger, ProductDownload const& download, bool isReinstall)
{
    // Unlike its installation, a player's download goes by the plain name of the product.
    auto package = toInstallableArtifact(download, nullptr);
    package.name = download.name();
    describe(logger, package, isReinstall);
}

void updateInstallationEventLogger(InstallationEventLogger& logger, InstallableArtifact const& artifact,
                                   bool isReinstall)
{
    describe(logger, artifact, isReinstall);
}

QString loggedFailureReason(Error const& error)
{
    return error.detail.isEmpty() ? error.logMessage : QStringLiteral("%1 - %2").arg(error.logMessage, error.detail);
}

} // namespace qv::cloud::client
