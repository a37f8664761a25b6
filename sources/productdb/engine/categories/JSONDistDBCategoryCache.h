#pragma once

#include "productdb/common/Error.h"
#include "productdb/common/ProductTypes.h"
#include "productdb/common/SupportsLogging.h"
#include "productdb/database/cache/SQLiteDatabase.h"
#include "productdb/database/json/Value.h"

#include <string>
#include <string_view>
#include <vector>

namespace QV::FY3 {

class CategoryDB;

/// All categories in one in-memory table, filled once from the legacy database and from the "categories.json" files
/// below the resources' base folder. Without a sound legacy database it stays empty. For one thread at a time.
class JSONDistDBCategoryCache final : public SupportsLogging
{
public:
    JSONDistDBCategoryCache(GP::FileName const& baseFolder, GP::FileName const& legacyFile);

    [[nodiscard]] PA::eError getCategories(PA::eDeviceType type, std::vector<std::string>& categories);
    [[nodiscard]] PA::eError getCategories(std::string const& product, PA::eDeviceType type,
                                           std::vector<std::string>& categories);
    [[nodiscard]] PA::eError getItemsForDeviceType(PA::eDeviceType type, std::vector<std::string>& items,
                                                   bool withVendor);

    /// Lists a product once for each row that gives it the category.
    [[nodiscard]] PA::eError getItemsForCategory(std::string const& category, PA::eDeviceType type,
                                                 std::vector<std::string>& items, bool withVendor);

private:
    bool createSchema();
    void retrieveLegacyData(CategoryDB& legacyDB);
    void retrieveDistributedData(GP::FileName const& baseFolder);
    void parseJSONFile(GP::FileName const& file);
    void parseDeviceTypeEntry(std::string_view vendor, std::string_view product, JSON::Object const& entry);
    void insertIntoDatabase(std::string_view vendor, std::string_view product, std::string_view deviceType,
                            std::string_view category);

    SQLiteDatabase m_memoryDB;
};

} // namespace QV::FY3
