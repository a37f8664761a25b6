#pragma once

#include "productdb/common/Error.h"
#include "productdb/database/cache/SQLiteDatabase.h"

#include <string>
#include <vector>

namespace QV::FY3 {

/// The vendor of the maker's own products in category rows.
inline constexpr char kMakerVendor[] = "Velmora";

/// Reads a list that may be empty.
[[nodiscard]] inline PA::eError queryList(SQLiteDatabase& database, std::string const& statement,
                                          SQLiteParameters const& parameters, std::vector<std::string>& list)
{
    return database.query(statement, list, parameters) ? PA::ERROR_NO_ERROR : PA::ERROR_DATABASE_QUERY;
}

/// Reads a list that, when empty, means that what was asked about does not exist.
[[nodiscard]] inline PA::eError queryNonEmptyList(SQLiteDatabase& database, std::string const& statement,
                                                  SQLiteParameters const& parameters, std::vector<std::string>& list)
{
    auto const result = queryList(database, statement, parameters, list);
    return result == PA::ERROR_NO_ERROR && list.empty() ? PA::ERROR_DOES_NOT_EXIST : result;
}

} // namespace QV::FY3
