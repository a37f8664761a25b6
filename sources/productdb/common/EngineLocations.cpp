#include "productdb/common/EngineLocations.h"

#include "libs/qvlibs/gp/files/FileManager.h"

namespace QV::FY3 {

using GP::FileManager;
using GP::FileName;

namespace {

constexpr char kEngineFolder[] = "Mosswick";
constexpr char kConfigFolder[] = "Mosswick.app:Contents:conf";
constexpr char kClientFolder[] = "Portavo";
constexpr char kProductDatabaseName[] = "Products.db";
constexpr char kEngineDatabaseName[] = "pal.db";

bool getUserDir(FileName& result)
{
    return FileManager::getUserApplicationDataDir(result, true, kEngineFolder)
           && (FileManager::existsDir(result) || FileManager::createDir(result, true));
}

bool getClientDir(FileName& result)
{
    return FileManager::getUserApplicationDataDir(result, true, kClientFolder) && FileManager::existsDir(result);
}

} // namespace

bool EngineLocations::getFYFileLocation(eFYLocation location, FileName& result) const
{
    result.reset();
    switch (location) {
    case eFYLocationInstallDir:
        return getInstallDir("", result);
    case eFYLocationConfigDir:
        return getInstallDir(kConfigFolder, result);
    case eFYLocationSharedDir:
        return getSharedProgramDir(kEngineFolder, result);
    case eFYLocationUserDir:
        return getUserDir(result);
    case eFYLocationDownloadDir:
        return getDownloadDir(result);
    case eFYLocationLogFile:
        return getLogFile(result);
    case eFYLocationDatabase:
        return getDatabaseFile(result);
    case eFYLocationSharedProgramDir:
        return getSharedProgramDir("", result);
    case eFYLocationTempDir:
        return getTempDir(result);
    case eFYLocationClientDir:
        return getClientDir(result);
    }
    return false;
}

FileName EngineLocations::getEngineDBPath() const
{
    // Without a folder the file does not open, and the engine database copes with that.
    FileName file;
    getFYFileLocation(eFYLocationDatabase, file);
    file.setName(kEngineDatabaseName);
    return file;
}

bool EngineLocations::getInstallDir(char const* subFolder, FileName& result) const
{
    auto const folder = m_preferences.getSystemString(FY_REGVAL_INSTALLDIR).value_or("");
    if (folder.empty()) {
        log("Could not read Mosswick InstallDir from Registry", eLogError);
        return false;
    }
    result.setPath(folder);
    result.setPath(result.getPath() + subFolder);
    return true;
}

bool EngineLocations::getSharedProgramDir(char const* subFolder, FileName& result) const
{
    if (!FileManager::getSharedProgramFiles64Dir(result, true)) {
        log("Could not retrieve shared program directory (native)", eLogError);
        return false;
    }
    result.setPath(result.getPath() + subFolder);
    return true;
}

bool EngineLocations::getDownloadDir(FileName& result) const
{
    auto const folder = m_preferences.getUserString(FY_REGVAL_DOWNLOADDIR).value_or("");
    if (folder.empty()) {
        log("Could not read Mosswick UserDir from Registry", eLogEvent);
        return FileManager::getUserDesktopDir(result);
    }
    result.setPath(folder);
    return true;
}

bool EngineLocations::getLogFile(FileName& result) const
{
    auto const file = m_preferences.getUserString(FY_REGVAL_LOGFILE).value_or("");
    if (file.empty()) {
        return getUserDir(result);
    }
    result.setFull(file);
    return true;
}

bool EngineLocations::getDatabaseFile(FileName& result) const
{
    auto const file = m_preferences.getUserString(FY_REGVAL_DBFILE).value_or("");
    if (!file.empty()) {
        result.setFull(file);
        return true;
    }
    if (!getUserDir(result)) {
        return false;
    }
    result.setName(kProductDatabaseName);
    return true;
}

bool EngineLocations::getTempDir(FileName& result) const
{
    if (!FileManager::getTmpDir(result)) {
        log("Could not retrieve temp directory (native)", eLogError);
        return false;
    }
    return true;
}

} // namespace QV::FY3
