#include "productdb/engine/categories/JSONDistDBCategoryCache.h"

#include "libs/qvlibs/gp/files/FileSearch.h"
#include "productdb/database/json/Parser.h"
#include "productdb/engine/categories/CategoryDB.h"
#include "productdb/engine/categories/CategoryQuery.h"
#include "productdb/engine/resources/JSONDistDBResourceFinder.h"
#include "productdb/engine/resources/ResourceTree.h"

#include <fmt/core.h>

#include <array>
#include <optional>

namespace QV::FY3 {

using GP::FileName;

namespace {

constexpr char kCategoryFileName[] = "categories.json";

/// Loops and one-shots come from category files only.
constexpr std::array collLegacyTypes{PA::eDeviceTypeProjects, PA::eDeviceTypeGroups, PA::eDeviceTypeInstruments,
                                     PA::eDeviceTypeFX,       PA::eDeviceTypeSounds, PA::eDeviceTypeSamples};

std::optional<std::string_view> nameOf(PA::eDeviceType type)
{
    return findName(CategoryDB::s_collDeviceTypeTables, type);
}

char const* itemExpression(bool withVendor)
{
    return withVendor ? "('|' || vendor || '|' || product)" : "product";
}

} // namespace

JSONDistDBCategoryCache::JSONDistDBCategoryCache(FileName const& baseFolder, FileName const& legacyFile)
{
    CategoryDB legacyDB(legacyFile);
    if (!m_memoryDB.openInMemory() || !createSchema() || !legacyDB.isOpen()) {
        return;
    }

    m_memoryDB.query("BEGIN");
    retrieveLegacyData(legacyDB);
    retrieveDistributedData(baseFolder);
    m_memoryDB.query("COMMIT");
}

PA::eError JSONDistDBCategoryCache::getCategories(PA::eDeviceType type, std::vector<std::string>& categories)
{
    auto const typeName = nameOf(type);
    if (!typeName) {
        return PA::ERROR_INVALID_ARGUMENT;
    }
    return queryList(m_memoryDB, "SELECT DISTINCT category FROM categories WHERE device_type == ?", {*typeName},
                     categories);
}

PA::eError JSONDistDBCategoryCache::getCategories(std::string const& product, PA::eDeviceType type,
                                                  std::vector<std::string>& categories)
{
    auto const typeName = nameOf(type);
    if (!typeName) {
        return PA::ERROR_INVALID_ARGUMENT;
    }
    return queryNonEmptyList(
        m_memoryDB, "SELECT DISTINCT category FROM categories WHERE device_type == ? AND product == ? AND vendor == ?",
        {*typeName, product, kMakerVendor}, categories);
}

PA::eError JSONDistDBCategoryCache::getItemsForDeviceType(PA::eDeviceType type, std::vector<std::string>& items,
                                                          bool withVendor)
{
    auto const typeName = nameOf(type);
    if (!typeName) {
        return PA::ERROR_INVALID_ARGUMENT;
    }
    auto const statement =
        fmt::format("SELECT DISTINCT {} FROM categories WHERE device_type == ? ORDER BY vendor, product ASC",
                    itemExpression(withVendor));
    return queryNonEmptyList(m_memoryDB, statement, {*typeName}, items);
}

PA::eError JSONDistDBCategoryCache::getItemsForCategory(std::string const& category, PA::eDeviceType type,
                                                        std::vector<std::string>& items, bool withVendor)
{
    auto const typeName = nameOf(type);
    if (!typeName) {
        return PA::ERROR_INVALID_ARGUMENT;
    }
    auto const statement =
        fmt::format("SELECT {} FROM categories WHERE device_type == ? AND category == ?", itemExpression(withVendor));
    return queryNonEmptyList(m_memoryDB, statement, {*typeName, category}, items);
}

bool JSONDistDBCategoryCache::createSchema()
{
    return m_memoryDB.query("CREATE TABLE categories(vendor TEXT COLLATE NOCASE, product TEXT COLLATE NOCASE,"
                            " device_type TEXT COLLATE NOCASE, category TEXT)")
           && m_memoryDB.query("CREATE INDEX categories_1 ON categories(device_type, category)");
}

void JSONDistDBCategoryCache::retrieveLegacyData(CategoryDB& legacyDB)
{
    for (auto const type : collLegacyTypes) {
        std::vector<std::string> items;
        if (legacyDB.getItemsForDeviceType(type, items) != PA::ERROR_NO_ERROR) {
            continue;
        }
        for (auto const& item : items) {
            std::vector<std::string> categories;
            if (legacyDB.getCategories(item, type, categories) != PA::ERROR_NO_ERROR) {
                continue;
            }
            for (auto const& category : categories) {
                insertIntoDatabase(kMakerVendor, item, *nameOf(type), category);
            }
        }
    }
}

void JSONDistDBCategoryCache::retrieveDistributedData(FileName const& baseFolder)
{
    auto const folder = FileResourceUtilities::findFolderIgnoringCase(baseFolder, kDistDatabaseType);
    if (!folder) {
        return;
    }

    GP::FileSearch search(GP::FileTypeManager::getStdType(GP::eFileTypeUnknown), *folder, GP::FileSearch::eRecursive);
    for (FileName item; search.findNext(item);) {
        if (item.isFile() && item.getName(FileName::eWithExtension) == kCategoryFileName) {
            parseJSONFile(item);
        }
    }
}

void JSONDistDBCategoryCache::parseJSONFile(FileName const& file)
{
    JSON::Parser parser;
    auto const* const root = parser.processFile(file) ? parser.getRootObject() : nullptr;
    if (!root) {
        return;
    }
    auto const* const vendor = JSON::asText(root->find("Vendor"));
    auto const* const product = JSON::asText(root->find("Product"));
    auto const* const entries = JSON::asArray(root->find("CategoryDB"));
    if (!vendor || !product || !entries) {
        return;
    }

    for (auto const& element : entries->elements) {
        if (auto const* const entry = JSON::asObject(&element)) {
            parseDeviceTypeEntry(*vendor, *product, *entry);
        }
    }
}

void JSONDistDBCategoryCache::parseDeviceTypeEntry(std::string_view vendor, std::string_view product,
                                                   JSON::Object const& entry)
{
    auto const* const deviceType = JSON::asText(entry.find("FileType"));
    auto const* const categories = JSON::asArray(entry.find("Categories"));
    if (!deviceType || !categories) {
        return;
    }

    for (auto const& element : categories->elements) {
        if (auto const* const category = JSON::asText(&element)) {
            insertIntoDatabase(vendor, product, *deviceType, *category);
        }
    }
}

void JSONDistDBCategoryCache::insertIntoDatabase(std::string_view vendor, std::string_view product,
                                                 std::string_view deviceType, std::string_view category)
{
    m_memoryDB.query("INSERT INTO categories(vendor, product, device_type, category) VALUES (?, ?, ?, ?)",
                     {vendor, product, deviceType, category});
}

} // namespace QV::FY3
