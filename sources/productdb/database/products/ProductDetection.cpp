/*
 * Works out from registry keys and from files on disk whether one product is installed, in which
 * folders and in which versions. The system key is read first and the user key, if the record asks
 * for it, fills what is still open in the same fields; then come the versions of the binaries and
 * last the state. Folders once found are kept by later scans, while the versions per target are
 * cleared and read anew. The state rests on the keys and folders, so a product can be installed
 * although no binary was found.
 */
#include "productdb/database/products/Product.h"

#include "libs/qvlibs/gp/files/FileManager.h"
#include "platform/Bundle.h"
#include "platform/Root.h"
#include "productdb/database/conditions/VersionText.h"
#include "productdb/database/products/EngineCfg.h"

#include <algorithm>

namespace QV::FY3 {
namespace {

// Ties a plug-in target to its file extension, without the dot, and to the folder that is assumed
// when the registry names none. VST and VST64 share both.
struct tPluginFormat
{
    PA::eTarget target;
    std::string_view extension;
    /// Empty for a format that this system does not have.
    std::string_view defaultFolder;
};

/// In the order in which their versions are read.
constexpr std::array collPluginFormats{
    tPluginFormat{PA::eTargetVST64, "vst", "/Library/Audio/Plug-Ins/VST/"},
    tPluginFormat{PA::eTargetVST, "vst", "/Library/Audio/Plug-Ins/VST/"},
    tPluginFormat{PA::eTargetRTAS, "dpm", "/Library/Application Support/Digidesign/Plug-Ins/"},
    tPluginFormat{PA::eTargetAAX, "aaxplugin", "/Library/Application Support/Avid/Audio/Plug-Ins/"},
    tPluginFormat{PA::eTargetAAX64, "aaxplugin", "/Library/Application Support/Avid/Audio/Plug-Ins/"},
    tPluginFormat{PA::eTargetVST3, "vst3", "/Library/Audio/Plug-Ins/VST3/"},
    tPluginFormat{PA::eTargetAU, "component", "/Library/Audio/Plug-Ins/Components/"},
    tPluginFormat{PA::eTargetDXi, "dll", {}},
};

/// Old applications that count as installed when only their library was added.
constexpr std::array collLegacyApps{PA::SNPID(0x170), PA::SNPID(0x172), PA::SNPID(0x173), PA::SNPID(0x930)};

constexpr qv::commons::VersionNumber kDefaultContentVersion{1};

/// A folder of a single character is only a separator, and is read again.
bool isKnownFolder(std::string const& folder)
{
    return folder.size() > 1;
}

} // namespace

void Product::scanProductInstallation()
{
    if (!m_pHint) {
        log("Product::scanProductInstallation: m_pHint == NULL", eLogError);
        return;
    }
    logFormatted(eLogStep, "Product::scanProductInstallation {}", m_pHint->getName());

    log("scanning system registry", eLogDetail);
    // The order matters: a folder taken from the system key is not overwritten by the user key.
    openRegKeyForReading(m_regKey, false);
    scanInstallationInfo(m_regKeySystem);

    if (m_pHint->getScanMode() == ProductInfo::eScanModeUser) {
        log("scanning user registry", eLogDetail);
        openRegKeyForReading(m_regKey, true);
        scanInstallationInfo(m_regKeyUser);
    }

    scanInstalledVersions();
    evaluateInstallationState();
}

void Product::scanInstallationInfo(GP::Registry2::tKey const& handle)
{
    if (!handle.valid()) {
        return;
    }
    logFormatted(eLogStep, "Product::scanInstallationInfo: {}", handle.getPath());

    // The standalone folder has to be read first, since the default plug-in folders are assumed
    // only when it is set.
    tryReadInstallInfo(handle, PA::eTargetStandalone, s_installDirValue);
    if (getInfo().isApplicationOrPlugin() && !EngineCfg::isUnitTestsMode()) {
        assumeDefaultPluginFolders();
    }
    readContentDir(handle);
    readContentVersion(handle);
}

bool Product::tryReadInstallInfo(GP::Registry2::tKey const& handle, PA::eTarget target, char const* valueName)
{
    // Creates the entry for the target if there is none, so a missing value leaves an entry with
    // an empty folder.
    auto& folder = m_installInfos[target].installDir;
    if (isKnownFolder(folder)) {
        return true;
    }
    if (!handle.getValueString(valueName, folder)) {
        return false;
    }

    logFormatted(eLogDetail, "Found value for {}: {}", valueName, folder);
    // A value that is present but empty still marks an installation. Turning it into a separator
    // keeps `hasFolder` from taking it for a missing one.
    if (folder.empty() && (target == PA::eTargetStandalone || target == PA::eTargetVST)) {
        folder = "/";
    }
    if (!folder.empty()) {
        appendSeparator(folder);
    }
    return true;
}

void Product::assumeDefaultPluginFolders()
{
    // A VST folder that is set shows that the folders are known. The loop below sets it too, so
    // the call for the user key returns here after the system key has led to the defaults.
    bool const hasVSTFolder = !m_installInfos[PA::eTargetVST].installDir.empty();
    if (hasVSTFolder || m_installInfos[PA::eTargetStandalone].installDir.empty()) {
        return;
    }

    for (auto const& format : collPluginFormats) {
        if (format.defaultFolder.empty()) {
            continue;
        }
        // The folder is set whether or not the product has a plug-in there; `getBinaryVersion`
        // finds that out later.
        auto& folder = m_installInfos[format.target].installDir;
        folder = GP::FileName::POSIX2HFSPath(qv::platform::systemPath(format.defaultFolder).string());
        appendSeparator(folder);
    }
}

void Product::readContentDir(GP::Registry2::tKey const& handle)
{
    if (isKnownFolder(m_contentDir)) {
        return;
    }

    // The system content value is a fallback for an absent one only. A content value that is
    // present but empty becomes "/" and the fallback is not read.
    if (!handle.getValueString(s_contentDirValue, m_contentDir)) {
        handle.getValueString(s_systemContentDirValue, m_contentDir);
    } else if (m_contentDir.empty()) {
        m_contentDir = "/";
    }

    if (!m_contentDir.empty()) {
        appendSeparator(m_contentDir);
    }
}

void Product::readContentVersion(GP::Registry2::tKey const& handle)
{
    if (std::string text; handle.getValueString(s_contentVersionValue, text)) {
        // The highest version read so far stays: with 1.2 in the system key and 1.1 in the user
        // key the result is 1.2.
        m_contentVersion = std::max(m_contentVersion, parseVersion(text));
    }

    if (getInfo().isContentLike()) {
        // Comes after the comparison, so the default applies only while no version is known. If
        // the system key has none and the user key says 1.3, the field goes from 1 to 1.3.
        if (isNull(m_contentVersion)) {
            m_contentVersion = kDefaultContentVersion;
        }
        setInstalledVersion(PA::eTargetStandalone, m_contentVersion);
    }
}

void Product::scanInstalledVersions()
{
    logFormatted(eLogStep, "Product::scanInstalledVersions: {}", getInfo().getName());
    // Only the versions are cleared; the folders are needed for the search below. A plug-in
    // deleted since the last scan thereby loses its version.
    for (auto& entry : m_installInfos) {
        entry.second.version = {};
    }

    switch (getInfo().getType()) {
    case PA::eProductTypeApplication:
    case PA::eProductTypeUtility:
        // Applications go on to the plug-in formats, because they can bring plug-ins along with
        // the standalone program.
        getBinaryVersion(PA::eTargetStandalone);
        [[fallthrough]];
    case PA::eProductTypePlugin:
        for (auto const& format : collPluginFormats) {
            if (!format.defaultFolder.empty()) {
                getBinaryVersion(format.target);
            }
        }
        break;
    case PA::eProductTypeDriver:
        setInstalledVersion(PA::eTargetStandalone, {});
        break;
    case PA::eProductTypeUnknown:
    case PA::eProductTypeContent:
        // There is no binary to ask, so the version from the registry counts.
        setInstalledVersion(PA::eTargetStandalone, m_contentVersion);
        break;
    case PA::eProductTypeBundle:
        break;
    }
}

// Builds the file name to look for: a VST3 name "Example" becomes "Example.vst3". A target that is
// neither standalone nor in the table gives an empty name, and an empty extension leaves out the
// dot.
std::string Product::getBinaryName(PA::eTarget target) const
{
    std::string extension;
    if (target == PA::eTargetStandalone) {
        extension = GP::FileTypeManager::getDefaultExtension(GP::FileTypeManager::getStdType(GP::eFileTypeExecutable));
    } else if (auto const format = std::ranges::find(collPluginFormats, target, &tPluginFormat::target);
               format != collPluginFormats.end()) {
        extension = format->extension;
    } else {
        return {};
    }

    auto const name = getInfo().getBinaryNames().getValue(target, {}, {});
    return extension.empty() ? name : name + '.' + extension;
}

bool Product::getBinaryVersion(PA::eTarget target)
{
    auto const number = static_cast<unsigned int>(target);
    // Uses `find` so that asking for a version does not create an entry for the target.
    auto const entry = m_installInfos.find(target);
    if (entry == m_installInfos.end()) {
        logFormatted(eLogDetail, "getBinaryVersion: target {} not installed", number);
        return false;
    }
    // Both names refer into the stored entry, so the version is written straight to
    // `m_installInfos`.
    auto& [version, folder] = entry->second;
    if (folder.empty()) {
        logFormatted(eLogDetail, "getBinaryVersion: install directory for target {} not set", number);
        return false;
    }

    GP::FileName file;
    file.setPath(folder);
    if (!GP::FileManager::existsDir(file)) {
        logFormatted(eLogDetail, "getBinaryVersion: install directory for target {} does not exist", number);
        return false;
    }

    file.setName(getBinaryName(target));
    if (getBinaryVersion(file, version)) {
        return true;
    }
    if (target != PA::eTargetDXi) {
        return false;
    }
    // Plain joining works because a separator was appended when the folder was stored.
    file.setPath(folder + "DXi");
    return getBinaryVersion(file, version);
}

// Gives true when the bundle information has a version text, whatever the parsing makes of it.
// `file` is changed to the place where the binary was found.
bool Product::getBinaryVersion(GP::FileName& file, VersionNumber& version) const
{
    // Reset first, so that each failure leaves a null version.
    version = {};
    // A plug-in may be a bundle, which is a directory, or a single file. If neither exists, a file
    // of the same name in the "Bin" subfolder is accepted.
    if (!GP::FileManager::existsDir(file) && !GP::FileManager::existsFile(file)) {
        auto inBin = file;
        inBin.setPath(file.getPath() + "Bin");
        if (!GP::FileManager::existsFile(inBin)) {
            logFormatted(eLogDetail, "getBinaryVersion: target file not found:{}", file.getFull());
            return false;
        }
        file = inBin;
    }

    auto const information = qv::platform::bundleInformation(file.getPosixPath());
    auto const text = information ? qv::platform::findProperty<std::string>(*information, "CFBundleShortVersionString")
                                  : std::nullopt;
    if (text) {
        version = parseVersion(*text);
    }
    return text.has_value();
}

void Product::evaluateInstallationState()
{
    log("Product::evaluateInstallationState", eLogStep);
    // Starts from the negative answer, which the early return below leaves in place when neither
    // key could be opened.
    m_installState = eNotInstalled;
    if (!m_regKeySystem.valid() && !m_regKeyUser.valid()) {
        log("evaluateInstallationState: no registry key found for product", eLogDetail);
        return;
    }

    if (hasFolder()) {
        log("evaluateInstallationState: InstallDir/ContentDir entry present", eLogDetail);
        m_installState = eInstalled;
    }
    if (isLegacyAppAddedAsLibrary()) {
        log("evaluateInstallationState: 'add-library' installation of legacy app", eLogDetail);
        m_installState = eInstalled;
    }
    if (getInfo().isContentLike()) {
        // Follows `hasFolder`, which has to judge the folders as they were read, before one is
        // copied to the other.
        alignContentFolders();
    }

    if (m_installState != eInstalled) {
        log("evaluateInstallationState: no InstallDir/ContentDir for product", eLogDetail);
        m_installState = stateWithoutFolder();
    }
}

// For applications and plug-ins a VST, VST64 or VST3 folder is enough; an AU or AAX folder alone
// is not. Not const, because asking for a target may create its entry.
bool Product::hasFolder()
{
    auto const isSet = [this](PA::eTarget target) { return !m_installInfos[target].installDir.empty(); };
    if (isSet(PA::eTargetStandalone)) {
        return true;
    }
    if (getInfo().isApplicationOrPlugin()) {
        return isSet(PA::eTargetVST) || isSet(PA::eTargetVST64) || isSet(PA::eTargetVST3);
    }
    return getInfo().isContentLike() && !m_contentDir.empty();
}

bool Product::isLegacyAppAddedAsLibrary() const
{
    return !m_contentDir.empty() && std::ranges::find(collLegacyApps, getInfo().getSNPID()) != collLegacyApps.end();
}

// Fills whichever of the two folders is missing from the other, so that later readers find both.
// If both are set, neither changes.
void Product::alignContentFolders()
{
    auto& installDir = m_installInfos[PA::eTargetStandalone].installDir;
    if (installDir.empty()) {
        installDir = m_contentDir;
    } else if (m_contentDir.empty()) {
        m_contentDir = withoutRootPrefix(installDir);
    }
}

// The unknown type is tested first and is accepted on the strength of its key alone. `eDetected`
// and `eMightBeBundle` are provisional: `ProductDB` settles the first by looking for a host
// application and the second by counting members.
Product::eInstallationState Product::stateWithoutFolder() const
{
    auto const& info = getInfo();
    if (info.getType() == PA::eProductTypeUnknown) {
        log("evaluateInstallationState: product type unknown -> accepting installation", eLogDetail);
        return eInstalled;
    }
    bool const canBeEngine =
        info.getHostMode() == ProductInfo::eHostModeEngine || info.getHostMode() == ProductInfo::eHostModeBoth;
    if (info.getType() == PA::eProductTypeApplication && canBeEngine) {
        log("evaluateInstallationState: might be integrated engine", eLogDetail);
        return eDetected;
    }
    if (info.isBundle()) {
        log("evaluateInstallationState: might be bundle", eLogDetail);
        return eMightBeBundle;
    }
    log("evaluateInstallationState: product is not installed", eLogDetail);
    return eNotInstalled;
}

} // namespace QV::FY3
