#include "productdb/database/cache/SQLiteStatement.h"

#include <sqlite3.h>

namespace QV::FY3 {

SQLiteStatement::SQLiteStatement(std::string const& text, sqlite3* connection, SQLiteParameters const& parameters)
    : m_handle(nullptr, &sqlite3_finalize)
{
    sqlite3_stmt* handle = nullptr;
    sqlite3_prepare_v2(connection, text.c_str(), static_cast<int>(text.size() + 1), &handle, nullptr);
    m_handle.reset(handle);

    if (m_handle && !bind(parameters)) {
        m_handle.reset();
    }
}

bool SQLiteStatement::bind(SQLiteParameters const& parameters)
{
    int position = 0;
    for (auto const parameter : parameters) {
        // A null pointer, which an empty view may hold, would be bound as NULL.
        auto const* const text = parameter.empty() ? "" : parameter.data();
        if (sqlite3_bind_text64(m_handle.get(), ++position, text, parameter.size(), SQLITE_TRANSIENT, SQLITE_UTF8)
            != SQLITE_OK) {
            return false;
        }
    }
    return position == sqlite3_bind_parameter_count(m_handle.get());
}

bool SQLiteStatement::nextRow()
{
    auto const result = m_handle ? sqlite3_step(m_handle.get()) : SQLITE_MISUSE;
    m_done = result == SQLITE_DONE;
    return result == SQLITE_ROW;
}

int SQLiteStatement::columnCount() const
{
    return sqlite3_column_count(m_handle.get());
}

void SQLiteStatement::getCell(std::string& text, int column) const
{
    // By its length, since a text is bound by its length too and may hold a NUL that would end it early.
    auto const* const cell = sqlite3_column_text(m_handle.get(), column);
    auto const length = static_cast<std::size_t>(sqlite3_column_bytes(m_handle.get(), column));
    text = cell ? std::string(reinterpret_cast<char const*>(cell), length) : std::string();
}

void SQLiteStatement::getCell(int& number, int column) const
{
    number = sqlite3_column_int(m_handle.get(), column);
}

} // namespace QV::FY3
