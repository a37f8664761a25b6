#include "productdb/engine/categories/CategoryDB.h"

#include "libs/qvlibs/gp/text/StringEncoding.h"
#include "productdb/common/EnginePreferences.h"
#include "productdb/common/Scrambling.h"
#include "productdb/engine/categories/CategoryQuery.h"

#include <fmt/core.h>

#include <algorithm>
#include <tuple>

namespace QV::FY3 {

namespace {

std::string selectCategories(std::string_view table, std::string_view furtherCondition)
{
    return fmt::format("SELECT DISTINCT Categories.CategoryName FROM Categories, [{0}]"
                       " WHERE Categories.CategoryID = [{0}].CategoryID {1} ORDER BY Categories.CategoryName ASC;",
                       table, furtherCondition);
}

} // namespace

CategoryDB::CategoryDB(GP::FileName const& file)
    : m_database(file, SQLiteDatabase::eReadOnly)
{
    if (checkDatabase()) {
        initializeDecryptionCache();
    } else {
        m_database.close();
    }
}

PA::eError CategoryDB::getCategories(PA::eDeviceType type, std::vector<std::string>& categories)
{
    auto const table = findName(s_collDeviceTypeTables, type);
    return table ? queryList(m_database, selectCategories(*table, ""), {}, categories) : PA::ERROR_INVALID_ARGUMENT;
}

PA::eError CategoryDB::getCategories(std::string const& item, PA::eDeviceType type,
                                     std::vector<std::string>& categories)
{
    auto const table = findName(s_collDeviceTypeTables, type);
    if (!table) {
        return PA::ERROR_INVALID_ARGUMENT;
    }

    SQLiteParameters names{item};
    std::string placeholders = "?";
    for (auto [form, end] = m_storedForms.equal_range(item); form != end; ++form) {
        names.push_back(form->second);
        placeholders += ", ?";
    }
    auto const condition = fmt::format("AND [{}].Item IN ({})", *table, placeholders);
    return queryNonEmptyList(m_database, selectCategories(*table, condition), names, categories);
}

PA::eError CategoryDB::getItemsForDeviceType(PA::eDeviceType type, std::vector<std::string>& items)
{
    auto const table = findName(s_collDeviceTypeTables, type);
    if (!table) {
        return PA::ERROR_INVALID_ARGUMENT;
    }

    auto const statement = fmt::format("SELECT DISTINCT Item FROM [{}] ORDER BY Item ASC;", *table);
    auto const result = queryNonEmptyList(m_database, statement, {}, items);
    if (result == PA::ERROR_NO_ERROR) {
        replaceEncryptedItems(items);
    }
    return result;
}

bool CategoryDB::checkDatabase()
{
    auto const isReadable = [this](auto const& table) {
        std::vector<std::string> categories;
        return getCategories(table.value, categories) == PA::ERROR_NO_ERROR;
    };
    auto const usesOnlyKnownCategories = [this](auto const& table) {
        return haveEqualCounts(fmt::format("SELECT COUNT(DISTINCT CategoryID) FROM [{}]", table.name),
                               fmt::format("SELECT COUNT(DISTINCT [{0}].CategoryID) FROM [{0}]"
                                           " INNER JOIN Categories ON [{0}].CategoryID = Categories.CategoryID",
                                           table.name));
    };

    return std::ranges::all_of(s_collDeviceTypeTables, isReadable)
           && haveEqualCounts("SELECT COUNT(CategoryID) FROM Categories",
                              "SELECT COUNT(DISTINCT CategoryID) FROM Categories")
           && std::ranges::all_of(s_collDeviceTypeTables, usesOnlyKnownCategories);
}

bool CategoryDB::haveEqualCounts(std::string const& first, std::string const& second)
{
    int firstCount = 0;
    int secondCount = 0;
    return m_database.query(first, firstCount) && m_database.query(second, secondCount) && firstCount == secondCount;
}

void CategoryDB::initializeDecryptionCache()
{
    auto const seed = EnginePreferences().getScramblingSeed();
    for (auto const& table : s_collDeviceTypeTables) {
        std::vector<std::tuple<std::string, int>> rows;
        if (!m_database.query(fmt::format("SELECT Item, seqidx FROM [{}] WHERE seqidx > 0;", table.name), rows)) {
            continue;
        }
        for (auto const& [stored, index] : rows) {
            if (!m_plainNames.contains(stored)) {
                auto const plain = GP::details::utf_to_utf::apply(TOOLS::decryptString(stored, index, seed));
                m_plainNames.emplace(stored, plain);
                m_storedForms.emplace(plain, stored);
            }
        }
    }
}

void CategoryDB::replaceEncryptedItems(std::vector<std::string>& items) const
{
    if (m_plainNames.empty()) {
        return;
    }
    for (auto& item : items) {
        if (auto const plain = m_plainNames.find(item); plain != m_plainNames.end()) {
            item = plain->second;
        }
    }
    std::ranges::sort(items);
    // Not std::ranges::unique, whose result clang 14 cannot form from libstdc++ 12.
    items.erase(std::unique(items.begin(), items.end()), items.end());
}

} // namespace QV::FY3
