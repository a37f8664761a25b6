#include "productdb/engine/resources/DatabaseResourceFinder.h"

#include "libs/qvlibs/gp/files/FileName.h"
#include "libs/qvlibs/gp/text/StringUtil.h"
#include "productdb/common/EnginePreferences.h"
#include "productdb/common/Scrambling.h"
#include "productdb/database/cache/ResourceLevels.h"

#include <fmt/core.h>

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <utility>

namespace QV::FY3 {

namespace {

constexpr char kStrDatabaseResourceFolder[] = "_DatabaseResources";

/// Each scrambled row owns this many elements of the key sequence; its fields use the first three.
constexpr std::uint64_t kElementsPerRow = 5;

} // namespace

DatabaseResourceFinder::DatabaseResourceFinder(PA::ResourceDescriptor const& descriptor, std::string baseFolder)
    : ResourceFinder(descriptor.type)
    , m_baseFolder(std::move(baseFolder))
{
}

PA::eError DatabaseResourceFinder::getResource(std::string const& location, std::string const& name, std::string& value,
                                               bool hierarchical)
{
    value.clear();
    if (!m_database && !initializeDatabase()) {
        return PA::ERROR_DOES_NOT_EXIST;
    }

    for (auto const& candidate : getSearchLocations(location, hierarchical)) {
        if (auto const result = getResourceFromDatabase(candidate, name, value); result != PA::ERROR_DOES_NOT_EXIST) {
            return result;
        }
    }
    return PA::ERROR_DOES_NOT_EXIST;
}

ResourceFinder::tCacheEntries DatabaseResourceFinder::prefetchCacheEntries()
{
    return m_database || initializeDatabase() ? getEncryptedEntries() : tCacheEntries();
}

std::vector<std::string> DatabaseResourceFinder::getSearchLocations(std::string const& location, bool hierarchical)
{
    if (!hierarchical) {
        return {location};
    }

    std::vector<std::string> locations;
    std::string parent;
    for (auto level : FileResourceUtilities::splitLocation(location)) {
        GP::StringUtil::replaceSubstring(level, kStrEscapedLocationSeparator, kStrLiteralLocationSeparator);
        locations.push_back(parent + s_defaultLevel);
        locations.push_back(parent + level);
        parent += level + kStrLocationSeparator;
    }
    std::ranges::reverse(locations);
    return locations;
}

GP::FileName DatabaseResourceFinder::getDatabasePath() const
{
    return GP::FileName(
        fmt::format("{0}{1}{2}{3}{2}{3}.db", m_baseFolder, kStrDatabaseResourceFolder, GP::kStrDirSeparator, type()));
}

bool DatabaseResourceFinder::initializeDatabase()
{
    return m_database.emplace(getDatabasePath(), SQLiteDatabase::eReadOnly).isOpen();
}

PA::eError DatabaseResourceFinder::getResourceFromDatabase(std::string const& location, std::string const& name,
                                                           std::string& value)
{
    auto const statement = fmt::format("SELECT Value FROM [{}] WHERE Location = ? AND Name = ?;", type());
    std::vector<std::string> values;
    if (!m_database->query(statement, values, {location, name}) || values.size() > 1) {
        return PA::ERROR_DATABASE_QUERY;
    }
    if (values.empty()) {
        return PA::ERROR_DOES_NOT_EXIST;
    }
    value = values.front();
    return PA::ERROR_NO_ERROR;
}

ResourceFinder::tCacheEntries DatabaseResourceFinder::getEncryptedEntries()
{
    auto const statement = fmt::format("SELECT Location, Name, Value, seqidx FROM [{}] WHERE seqidx > 0;", type());
    std::vector<std::tuple<std::string, std::string, std::string, int>> rows;
    if (!m_database->query(statement, rows)) {
        return {};
    }

    auto const seed = EnginePreferences().getScramblingSeed();
    tCacheEntries entries;
    for (auto const& [storedLocation, storedName, storedValue, rowIndex] : rows) {
        auto const index = static_cast<std::uint64_t>(rowIndex) * kElementsPerRow;
        auto const location = TOOLS::decryptString(storedLocation, index, seed);
        auto const name = TOOLS::decryptString(storedName, index + 1, seed);
        auto const value = TOOLS::decryptString(storedValue, index + 2, seed);
        for (auto const hierarchical : {false, true}) {
            entries.insert_or_assign(makeCacheKey(type(), location, name, hierarchical), value);
        }
    }
    return entries;
}

} // namespace QV::FY3
