// The "categories.json" files that products distribute beside their resources. Whatever they hold, the categories that
// they give a known kind of device can be listed, and every product listed for one of them comes from a file.

#include "libs/qvlibs/gp/files/FileName.h"
#include "libs/qvlibs/gp/system/SystemInfo.h"
#include "productdb/database/cache/SQLiteDatabase.h"
#include "productdb/engine/categories/CategoryDB.h"
#include "productdb/engine/categories/JSONDistDBCategoryCache.h"
#include "tests/fuzz/Harness.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryRoot.h"

#include <boost/filesystem/operations.hpp>
#include <fmt/format.h>

#include <memory>

using namespace QV;

namespace {

/// Without a sound legacy database the cache reads no file at all.
GP::FileName legacyDatabase(boost::filesystem::path const& file)
{
    FY3::SQLiteDatabase database(GP::FileName(file), FY3::SQLiteDatabase::eReadWrite | FY3::SQLiteDatabase::eCreate);
    database.query("CREATE TABLE Categories (CategoryID INTEGER, CategoryName TEXT)");
    database.query("INSERT INTO Categories VALUES (1, 'Keys')");
    for (auto const& table : FY3::CategoryDB::s_collDeviceTypeTables) {
        database.query(fmt::format("CREATE TABLE [{}] (Item TEXT, CategoryID INTEGER, seqidx INTEGER)", table.name));
    }
    database.query("INSERT INTO Instruments VALUES ('Legacy Piano', 1, 0)");
    return GP::FileName(file);
}

std::unique_ptr<qv::test::TemporaryRoot> s_root;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    GP::SystemInfo::init();
    s_root = std::make_unique<qv::test::TemporaryRoot>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    auto const base = *s_root / "resources";
    boost::filesystem::remove_all(base);
    qv::test::writeFile(base / "dist_database/product/categories.json", qv::fuzz::asText(data, size));
    static auto const legacy = legacyDatabase(*s_root / "legacy.db");

    FY3::JSONDistDBCategoryCache cache(GP::FileName(base), legacy);
    for (auto const& [name, type] : FY3::CategoryDB::s_collDeviceTypeTables) {
        std::vector<std::string> categories;
        if (cache.getCategories(type, categories) != PA::ERROR_NO_ERROR) {
            continue;
        }
        for (auto const& category : categories) {
            std::vector<std::string> items;
            FUZZ_CHECK(cache.getItemsForCategory(category, type, items, true) == PA::ERROR_NO_ERROR);
        }
        std::vector<std::string> items;
        (void)cache.getItemsForDeviceType(type, items, false);
        for (auto const& item : items) {
            (void)cache.getCategories(item, type, categories);
        }
    }
    return 0;
}
