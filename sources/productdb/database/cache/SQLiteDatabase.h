#pragma once

#include "productdb/database/cache/SQLiteStatement.h"

#include <concepts>
#include <memory>
#include <string>
#include <tuple>

namespace QV::GP {
class FileName;
}

namespace QV::FY3 {

/// How many result columns a row of this type takes; 0 for a type that is no row.
template <typename Row>
inline constexpr int kSQLiteColumns = std::same_as<Row, int> || std::same_as<Row, std::string> ? 1 : 0;

template <typename... Cells>
inline constexpr int kSQLiteColumns<std::tuple<Cells...>> = sizeof...(Cells);

/// A sequence of integers, of texts, or of tuples of those.
template <typename Container>
concept SQLiteRows = (kSQLiteColumns<typename Container::value_type> > 0);

/// One SQLite connection. Every query is false while it is closed; nothing throws or logs.
/// Queries may come from any thread, but not while the connection is being opened or closed.
class SQLiteDatabase
{
public:
    /// SQLite's own open flags.
    enum eOpenFlags : unsigned int
    {
        eReadOnly = 1,
        eReadWrite = 2,
        eCreate = 4,
    };

    SQLiteDatabase();
    SQLiteDatabase(GP::FileName const& file, unsigned int flags);

    /// Without `eCreate`, a missing file fails and leaves the current connection as it is.
    bool open(GP::FileName const& file, unsigned int flags);
    bool openInMemory();
    void close();
    [[nodiscard]] bool isOpen() const { return m_connection != nullptr; }

    /// Runs one statement to its end and discards its rows.
    bool query(std::string const& statement, SQLiteParameters const& parameters = {});

    /// Succeeds, and sets `value`, only for a result of exactly one row and one column.
    [[nodiscard]] bool query(std::string const& statement, int& value, SQLiteParameters const& parameters = {});

    /// Replaces `rows` by the result, unless that has another number of columns than a row takes.
    template <SQLiteRows Container>
    [[nodiscard]] bool query(std::string const& statement, Container& rows, SQLiteParameters const& parameters = {})
    {
        if (!isOpen()) {
            return false;
        }
        SQLiteStatement prepared(statement, m_connection.get(), parameters);
        if (prepared.columnCount() != kSQLiteColumns<typename Container::value_type>) {
            return false;
        }

        rows.clear();
        while (prepared.nextRow()) {
            prepared.getRow(rows.emplace_back());
        }
        return prepared.isDone();
    }

private:
    bool connect(std::string const& path, unsigned int flags);

    std::unique_ptr<sqlite3, int (*)(sqlite3*)> m_connection;
};

} // namespace QV::FY3
