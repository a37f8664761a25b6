#pragma once

#include "productdb/engine/resources/DatabaseResourceFinder.h"
#include "productdb/engine/resources/FileResourceFinder.h"

#include <optional>
#include <string>

namespace QV::FY3 {

/// The resource type of the JSON files that products distribute in place of rows in a central database.
inline constexpr char kDistDatabaseType[] = "dist_database";

/// Finds a resource as a member of the JSON file that is named after its type, and failing that in the type's database.
class JSONDistDBResourceFinder final : public ResourceFinder
{
public:
    JSONDistDBResourceFinder(PA::ResourceDescriptor const& descriptor, std::string const& globalBaseFolder,
                             std::string const& userBaseFolder);

    [[nodiscard]] PA::eError getResource(std::string const& location, std::string const& name, std::string& value,
                                         bool hierarchical) override;
    [[nodiscard]] tCacheEntries prefetchCacheEntries() override;

private:
    std::optional<std::string> findInFile(std::string const& location, std::string const& name, bool hierarchical);

    DatabaseResourceFinder m_fallbackFinder;
    FileResourceFinder m_fileFinder;
};

} // namespace QV::FY3
