#include "client/productstate/installations/InstallableArtifact.h"

#include "client/common/Conversions.h"

#include <tuple>

namespace qv::cloud::client {

namespace {

auto comparedFields(InstallableArtifact const& artifact)
{
    return std::tie(artifact.upid, artifact.name, artifact.type, artifact.version, artifact.size,
                    artifact.hasLocalInstallMedia, artifact.path);
}

} // namespace

bool operator==(InstallableArtifact const& left, InstallableArtifact const& right)
{
    return comparedFields(left) == comparedFields(right);
}

bool operator<(InstallableArtifact const& left, InstallableArtifact const& right)
{
    return comparedFields(left) < comparedFields(right);
}

InstallableArtifact toInstallableArtifact(ProductDownload const& download, std::shared_ptr<EventContext> eventContext)
{
    return {
        .upid = download.upid(),
        .name = download.displayName(),
        .type = download.type(),
        .version = download.version(),
        .size = static_cast<std::uint64_t>(download.fileSize()),
        .hasLocalInstallMedia = download.hasLocalInstallMedia(),
        .osx1015HddWorkaround = download.osx1015HddWorkaround(),
        .path = download.actualPathToDownloadedFile(),
        .eventContext = std::move(eventContext),
        .installMediumPath = download.hasLocalInstallMedia() ? download.installMediumPath() : QString(),
    };
}

QString toQString(InstallableArtifact const& artifact)
{
    return QStringLiteral("%1 (%2)").arg(toQString(artifact.upid), artifact.name);
}

} // namespace qv::cloud::client
