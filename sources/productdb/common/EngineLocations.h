#pragma once

#include "productdb/common/EnginePreferences.h"
#include "productdb/common/SupportsLogging.h"

#include <cstdint>

namespace QV::GP {
class FileName;
}

namespace QV::FY3 {

enum eFYLocation : std::uint32_t
{
    eFYLocationInstallDir = 0,
    eFYLocationConfigDir = 1,
    eFYLocationSharedDir = 2,
    /// Created when it is asked for.
    eFYLocationUserDir = 4,
    eFYLocationDownloadDir = 5,
    eFYLocationLogFile = 6,
    eFYLocationDatabase = 7,
    eFYLocationSharedProgramDir = 8,
    eFYLocationTempDir = 10,
    /// Portavo's own folder. Never created here: the look-up fails while it does not exist.
    eFYLocationClientDir = 11,
};

/// Where the engine's files and folders are, by its preferences and the system's standard folders.
/// Needs no running engine and is cheap to make. Safe to call from any thread.
class EngineLocations final : public SupportsLogging
{
public:
    /// Resets `result`, then fills it; false when the location cannot be resolved.
    bool getFYFileLocation(eFYLocation location, GP::FileName& result) const;

    /// "pal.db" in the folder of the product database.
    [[nodiscard]] GP::FileName getEngineDBPath() const;

    [[nodiscard]] EnginePreferences const& preferences() const { return m_preferences; }

private:
    bool getInstallDir(char const* subFolder, GP::FileName& result) const;
    bool getSharedProgramDir(char const* subFolder, GP::FileName& result) const;
    bool getDownloadDir(GP::FileName& result) const;
    bool getLogFile(GP::FileName& result) const;
    bool getDatabaseFile(GP::FileName& result) const;
    bool getTempDir(GP::FileName& result) const;

    EnginePreferences m_preferences;
};

} // namespace QV::FY3
