#include "productdb/database/products/Product.h"

#include "libs/filesystem/HfsPath.h"
#include "productdb/common/EnginePreferences.h"
#include "productdb/common/NameTable.h"
#include "productdb/database/products/EngineCfg.h"

namespace QV::FY3 {
namespace {

using GP::Registry2::tKey;

/// The one product that keeps its content folder under another value name.
constexpr PA::SNPID kSystemContentProduct(0x315);

constexpr unsigned int kContentVersionComponents = 3;

unsigned int scopeMode(bool user)
{
    return user ? GP::Registry2::eModeUser : GP::Registry2::eModeAllUsers;
}

} // namespace

void Product::appendSeparator(std::string& folder)
{
    if (!folder.ends_with(GP::kStrDirSeparator)) {
        folder += GP::kStrDirSeparator;
    }
}

std::string Product::withoutRootPrefix(std::string const& folder)
{
    constexpr std::string_view prefix = "/:";
    bool const isPrefixed = folder.starts_with(prefix) && qv::filesystem::is_hfs_path(folder.substr(prefix.size()));
    return isPrefixed ? folder.substr(prefix.size()) : folder;
}

bool Product::namesDomain(std::string const& key)
{
    return key.find('/') == std::string::npos && key.find('\0') == std::string::npos;
}

bool Product::openRegKeyImpl(tKey& handle, std::string const& key, unsigned int mode)
{
    // On a handle of its own, so that being refused the right to write does not cost the right to read.
    tKey opened;
    if (!namesDomain(key) || !opened.open(EngineCfg::isUnitTestsMode() ? key : FY_REGKEY_PREFIX + key, mode)) {
        return false;
    }
    handle = std::move(opened);
    return true;
}

void Product::openRegKeyForReading(std::string const& key, bool user)
{
    if (auto& handle = user ? m_regKeyUser : m_regKeySystem; !handle.valid()) {
        openRegKeyImpl(handle, key, GP::Registry2::eModeRead | scopeMode(user));
    }
}

bool Product::openRegKeyForWriting(std::string const& key, bool create, bool user)
{
    auto& writable = user ? m_bUserKeyWritable : m_bSystemKeyWritable;
    if (writable) {
        return true;
    }

    auto mode = GP::Registry2::eModeRead | GP::Registry2::eModeWrite | scopeMode(user);
    if (create) {
        mode |= GP::Registry2::eModeCreate;
    }
    writable = openRegKeyImpl(user ? m_regKeyUser : m_regKeySystem, key, mode);
    if (!writable) {
        logFormatted(eLogError, "Could not open registry key for writing: {}", key);
    }
    return writable;
}

bool Product::writeRegistryValue(std::string const& name, std::string const& value)
{
    if (m_regKeySystem.setValueString(name, value)) {
        return true;
    }
    logFormatted(eLogError, "Could not write value to system registry {}", m_regKey);
    return false;
}

bool Product::writePrivileged(std::string const& name, std::string const& value) const
{
    return namesDomain(m_regKey) && m_privileged.writeString && m_privileged.writeString(m_regKey, name, value);
}

bool Product::writePrivileged(std::string const& name, int value) const
{
    return namesDomain(m_regKey) && m_privileged.writeInteger && m_privileged.writeInteger(m_regKey, name, value);
}

bool Product::storeFolder(std::string const& name, std::string const& dir)
{
    return writePrivileged(name, dir)
           || (openRegKeyForWriting(m_regKey, false, false) && writeRegistryValue(name, dir));
}

PA::eError Product::createInstallation(GP::FileName const& folder, VersionNumber const& version)
{
    if (getInfo().getType() != PA::eProductTypeContent) {
        log("Product is of wrong type", eLogError);
        return PA::ERROR_INVALID_REQUEST;
    }
    if (!writePrivileged(s_contentDirValue, folder.getPath())
        || !writePrivileged(s_contentVersionValue, toString(version, kContentVersionComponents))) {
        return PA::ERROR_OPERATION_FAILED;
    }

    // A default that cannot be stored is still found in the product's information.
    for (auto const& entry : getInfo().getProductSpecificValues()) {
        std::visit([&](auto const& value) { return writePrivileged(entry.first, value); }, entry.second);
    }

    openRegKeyForReading(m_regKey, false);
    scanInstallationInfo(m_regKeySystem);
    evaluateInstallationState();
    return PA::ERROR_NO_ERROR;
}

PA::eError Product::setInstallDir(PA::eTarget target, std::string const& dir, WriteToRegistry write)
{
    static constexpr PA::NameTable<PA::eTarget, 3> collValueNames{{
        {s_installDirValue, PA::eTargetStandalone},
        {"InstallVSTDir", PA::eTargetVST},
        {"InstallVST64Dir", PA::eTargetVST64},
    }};

    auto& folder = m_installInfos[target].installDir;
    folder = dir;
    appendSeparator(folder);
    if (write == eNoWrite) {
        return PA::ERROR_NO_ERROR;
    }

    auto const valueName = PA::findName(collValueNames, target);
    if (!valueName) {
        return PA::ERROR_INVALID_ARGUMENT;
    }
    if (!storeFolder(std::string(*valueName), dir)) {
        return PA::ERROR_OPERATION_FAILED;
    }

    if (getInfo().isApplicationOrPlugin() || getInfo().getType() == PA::eProductTypeUtility) {
        getBinaryVersion(target);
    }
    return PA::ERROR_NO_ERROR;
}

PA::eError Product::setContentDir(std::string const& dir, WriteToRegistry write)
{
    m_contentDir = withoutRootPrefix(dir);
    if (qv::filesystem::is_hfs_path(m_contentDir)) {
        appendSeparator(m_contentDir);
    }
    if (write == eNoWrite) {
        return PA::ERROR_NO_ERROR;
    }

    auto const* valueName = getInfo().getSNPID() == kSystemContentProduct ? s_systemContentDirValue : s_contentDirValue;
    return storeFolder(valueName, dir) ? PA::ERROR_NO_ERROR : PA::ERROR_OPERATION_FAILED;
}

void Product::setRegistrySubKey(std::string const& subKey)
{
    if (!EngineCfg::isUnitTestsMode()) {
        return;
    }

    if (subKey.empty()) {
        m_regKeyPrefix.clear();
    }
    m_regKey = (subKey.empty() ? "" : m_regKeyPrefix + subKey + '.') + getInfo().getRegKey();
    m_bUserKeyWritable = false;
    m_bSystemKeyWritable = false;
}

void Product::redirectInstallDir(std::string const& dir)
{
    if (!EngineCfg::isUnitTestsMode()) {
        return;
    }

    setInstallDir(PA::eTargetStandalone, dir, eNoWrite);
    if (getInfo().isApplicationOrPlugin()) {
        for (auto const target :
             {PA::eTargetVST, PA::eTargetVST64, PA::eTargetAAX, PA::eTargetAAX64, PA::eTargetVST3}) {
            setInstallDir(target, dir, eNoWrite);
        }
    }
    scanInstalledVersions();
}

} // namespace QV::FY3
