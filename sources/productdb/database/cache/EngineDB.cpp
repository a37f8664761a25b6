/*
 * Keeps two version tables in one SQLite file, one keyed by product, the other by a resource's
 * level-1 name and type. Every look-up ends in `readVersion` and every change after construction
 * in `write`, which turn SQLite's outcome into an optional or an error code. Values are bound to
 * placeholders and are not pasted into the SQL.
 */
#include "productdb/database/cache/EngineDB.h"

#include "productdb/database/cache/ResourceInfo.h"
#include "productdb/database/cache/ResourceLevels.h"
#include "productdb/database/conditions/VersionText.h"

#include <array>
#include <vector>

namespace QV::FY3 {

using FileResourceUtilities::getLevel1Name;
using qv::commons::UPID;
using qv::commons::VersionNumber;

namespace {

/// The file is shared with the maker's other applications, so it keeps a table that Portavo never uses.
constexpr std::array collCreateStatements{
    "CREATE TABLE IF NOT EXISTS inst_state ("
    " upid varchar(36) NOT NULL, version varchar(16) NOT NULL, PRIMARY KEY (upid) );",
    "CREATE TABLE IF NOT EXISTS rsrc_cache ("
    " level_1 varchar(64) NOT NULL, type varchar(32) NOT NULL, version varchar(16) NOT NULL,"
    " PRIMARY KEY (level_1, type) );",
    "CREATE TABLE IF NOT EXISTS upd_cache ( update_id varchar(32) NOT NULL, PRIMARY KEY (update_id) );",
};

// The vendor may be missing, but name and type form the key: without them a look-up finds nothing
// and a write is refused.
bool isIdentified(ResourceInfo const& resource)
{
    return !resource.name.empty() && !resource.type.empty();
}

} // namespace

EngineDB::EngineDB(GP::FileName const& file)
    : m_database(file, SQLiteDatabase::eReadWrite | SQLiteDatabase::eCreate)
{
    // One call for each table, since preparing a text compiles only its first SQL statement.
    for (auto const* statement : collCreateStatements) {
        m_database.query(statement);
    }
}

bool EngineDB::productExists(UPID const& upid)
{
    return findVersion(upid).has_value();
}

PA::eError EngineDB::getProductVersion(UPID const& upid, VersionNumber& version)
{
    auto const stored = findVersion(upid);
    if (!stored) {
        return PA::ERROR_PRODUCT_NOT_FOUND;
    }
    // Reached only on success, so the caller's `version` stays untouched when nothing was found.
    version = *stored;
    return PA::ERROR_NO_ERROR;
}

PA::eError EngineDB::addOrUpdateProduct(UPID const& upid, VersionNumber const& version)
{
    // The primary key allows one row for each product, so a second write replaces the stored
    // version, even by an older one.
    return write("INSERT OR REPLACE INTO inst_state (upid, version) VALUES (?, ?);",
                 {toString(upid), toFullString(version)});
}

bool EngineDB::resourceExists(ResourceInfo const& resource)
{
    return findVersion(resource).has_value();
}

bool EngineDB::isResourceUpToDate(ResourceInfo const& resource)
{
    auto const stored = findVersion(resource);
    return stored && resource.version <= *stored;
}

PA::eError EngineDB::addOrUpdateResource(ResourceInfo const& resource)
{
    if (!isIdentified(resource)) {
        return PA::ERROR_INVALID_ARGUMENT;
    }
    // The parameters are only views. The temporary strings behind them live until this full
    // expression ends, which is after the statement has run.
    return write("INSERT OR REPLACE INTO rsrc_cache (level_1, type, version) VALUES (?, ?, ?);",
                 {getLevel1Name(resource), resource.type, resource.getVersionText()});
}

PA::eError EngineDB::clearResources()
{
    return write("DELETE FROM rsrc_cache", {});
}

std::optional<VersionNumber> EngineDB::findVersion(UPID const& upid)
{
    return readVersion("SELECT version FROM inst_state WHERE upid = ?;", {toString(upid)});
}

std::optional<VersionNumber> EngineDB::findVersion(ResourceInfo const& resource)
{
    if (!isIdentified(resource)) {
        return std::nullopt;
    }
    // SQLite compares these columns byte for byte, so a name in other letter case is another key.
    return readVersion("SELECT version FROM rsrc_cache WHERE level_1 = ? AND type = ?;",
                       {getLevel1Name(resource), resource.type});
}

std::optional<VersionNumber> EngineDB::readVersion(char const* statement, SQLiteParameters const& key)
{
    std::vector<std::string> versions;
    // A failed query and a missing row look the same to the callers. The key is the primary key,
    // so there is at most one row.
    if (!m_database.query(statement, versions, key) || versions.empty()) {
        return std::nullopt;
    }
    return parseVersion(versions.front());
}

PA::eError EngineDB::write(char const* statement, SQLiteParameters const& parameters)
{
    return m_database.query(statement, parameters) ? PA::ERROR_NO_ERROR : PA::ERROR_DATABASE_QUERY;
}

} // namespace QV::FY3
