#pragma once

#include "productdb/database/cache/SQLiteDatabase.h"
#include "productdb/engine/resources/ResourceDescriptor.h"
#include "productdb/engine/resources/ResourceFinder.h"

#include <optional>
#include <string>
#include <vector>

namespace QV::FY3 {

/// Finds a resource as a row of its type's SQLite file, which is opened once, at its first use.
/// Scrambled rows cannot be selected by name, so they are served only as prefetched entries.
class DatabaseResourceFinder final : public ResourceFinder
{
public:
    DatabaseResourceFinder(PA::ResourceDescriptor const& descriptor, std::string baseFolder);

    /// `ERROR_DATABASE_QUERY` for a resource that is stored twice, and after the file has once failed to open.
    [[nodiscard]] PA::eError getResource(std::string const& location, std::string const& name, std::string& value,
                                         bool hierarchical) override;
    [[nodiscard]] tCacheEntries prefetchCacheEntries() override;

private:
    /// The first to try first.
    [[nodiscard]] static std::vector<std::string> getSearchLocations(std::string const& location, bool hierarchical);

    [[nodiscard]] GP::FileName getDatabasePath() const;
    bool initializeDatabase();
    PA::eError getResourceFromDatabase(std::string const& location, std::string const& name, std::string& value);
    tCacheEntries getEncryptedEntries();

    std::string m_baseFolder;
    std::optional<SQLiteDatabase> m_database;
};

} // namespace QV::FY3
