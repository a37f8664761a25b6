#include "client/deployment/installation/InstallerConfiguration.h"

#include "client/common/Configuration.h"
#include "client/common/Conversions.h"
#include "client/common/FileLocations.h"
#include "client/common/LoggingCategories.h"
#include "client/common/SystemQueries.h"
#include "client/productlibrary/IEasyPAL.h"
#include "client/productstate/installations/InstallableArtifact.h"
#include "libs/commons/CatalogueConstants.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace qv::cloud::client {
namespace {

constexpr unsigned contentVersionComponents = 3;

struct PostInstallPatch
{
    commons::UPID upid;
    commons::VersionNumber firstVersion;
};

constexpr std::array listPostInstallPatch{
    PostInstallPatch{commons::s_postInstallPatchUpid1, {1, 0, 0, 15, true}},
    PostInstallPatch{commons::s_postInstallPatchUpid2, {1, 0, 0, 8, true}},
};

bool needsPostInstallPatch(InstallableArtifact const& artifact)
{
    return std::ranges::any_of(listPostInstallPatch, [&](PostInstallPatch const& patch) {
        return patch.upid == artifact.upid && patch.firstVersion <= artifact.version;
    });
}

void require(QV::PA::eError result, char const* failureText)
{
    if (result != QV::PA::ERROR_NO_ERROR) {
        throw std::runtime_error(failureText + std::to_string(result));
    }
}

void readNames(installer::Configuration& config, commons::UPID const& upid, IEasyPAL const& pal)
{
    require(pal.getProductName(upid, config.productName), "PAL error getProductName() ");
    require(pal.getInternalName(upid, config.internalName), "PAL error getInternalName() ");
    require(pal.getBinaryName(upid, QV::PA::eTargetStandalone, config.binaryName), "PAL error getBinaryName() ");

    // The library appends the extension even when the product has no application.
    if (config.binaryName == ".app" || config.binaryName == ".exe") {
        config.binaryName.clear();
    }
}

void getFullInstallerConfig(installer::Configuration& config, Configuration& settings)
{
    verifyFileLocations(settings);
    config.appLocation = toBoostFilesystemPath(settings.appLocation());
    config.contentLocation = toBoostFilesystemPath(settings.contentLocation());
}

/// The system installer of macOS 10.15 cannot install the content on some hard-drive editions, so it is copied out of
/// its packages and registered by hand.
void getInstallerConfigForOsx1015HddWorkaround(installer::Configuration& config, InstallableArtifact const& artifact,
                                               QV::PA::eProductType productType, IEasyPAL const& pal)
{
    if (!isOnly64BitSupportingOSX() || !artifact.osx1015HddWorkaround) {
        return;
    }

    auto const isContent = productType == QV::PA::eProductTypeContent;
    qCDebug(lcInstallation).nospace() << "isContent: " << isContent
                                      << " hasLocalInstallMedia: " << artifact.hasLocalInstallMedia;
    if (!isContent || !artifact.hasLocalInstallMedia) {
        return;
    }

    config.contentFromInstallMedium = true;
    require(pal.getProductSpecificValues(artifact.upid, config.productSpecificValues),
            "Easy PAL getProductSpecificValues failed: ");
    require(pal.getRegistryKey(artifact.upid, config.registryKey), "Easy PAL getRegistryKey failed: ");
    require(pal.poweredBy(artifact.upid, config.poweredBy), "Easy PAL poweredBy failed: ");
    qCDebug(lcInstallation) << "POWERED BY:" << config.poweredBy.c_str();
    config.productSpecificValues["ContentVersion"] = toString(artifact.version, contentVersionComponents);
}

} // namespace

installer::Configuration createInstallerConfig(InstallableArtifact const& artifact, IEasyPAL const& pal,
                                               Configuration& settings, boost::filesystem::path const& temporaryFolder)
{
    installer::Configuration config{.unattended = true,
                                    .patchPostInstallScripts = needsPostInstallPatch(artifact),
                                    .installerPath = toBoostFilesystemPath(artifact.path),
                                    .temporaryFolder = temporaryFolder};
    qCDebug(lcInstallation).noquote() << "Installer path:" << artifact.path;

    readNames(config, artifact.upid, pal);
    auto productType = QV::PA::eProductTypeUnknown;
    require(pal.getProductType(artifact.upid, productType), "PAL error getProductType() ");

    switch (artifact.type) {
    case ProductDownload::FullProduct:
    case ProductDownload::Player:
        getFullInstallerConfig(config, settings);
        getInstallerConfigForOsx1015HddWorkaround(config, artifact, productType, pal);
        return config;
    case ProductDownload::Update:
        config.isUpdate = true;
        return config;
    default:
        throw std::runtime_error("Unknown download type");
    }
}

} // namespace qv::cloud::client
