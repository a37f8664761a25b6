#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace QV::FY3 {

/// The texts for a statement's "?" placeholders, in order.
using SQLiteParameters = std::vector<std::string_view>;

/// One prepared statement, for one thread. A statement that could not be prepared fails at its first step.
class SQLiteStatement
{
public:
    SQLiteStatement(std::string const& text, sqlite3* connection, SQLiteParameters const& parameters = {});

    /// Steps to the next row; false at the end and on an error.
    [[nodiscard]] bool nextRow();

    /// Whether the statement has run to its end without an error.
    [[nodiscard]] bool isDone() const { return m_done; }

    [[nodiscard]] int columnCount() const;

    /// A NULL cell gives the empty text, or 0.
    void getCell(std::string& text, int column) const;
    void getCell(int& number, int column) const;

    template <typename Cell>
    void getRow(Cell& cell) const
    {
        getCell(cell, 0);
    }

    template <typename... Cells>
    void getRow(std::tuple<Cells...>& row) const
    {
        int column = 0;
        std::apply([&](auto&... cells) { (getCell(cells, column++), ...); }, row);
    }

private:
    [[nodiscard]] bool bind(SQLiteParameters const& parameters);

    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> m_handle;
    bool m_done = false;
};

} // namespace QV::FY3
