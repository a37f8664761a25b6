/*
 * Owns one SQLite connection and runs statements on it. Both ways of opening end in `connect`, and
 * each query prepares a statement, steps it to its end and finalises it before returning.
 */
#include "productdb/database/cache/SQLiteDatabase.h"

#include "libs/qvlibs/gp/files/FileManager.h"

#include <sqlite3.h>

#include <vector>

namespace QV::FY3 {

// `connect` hands the flags to SQLite unchanged, so the values must agree.
static_assert(SQLiteDatabase::eReadOnly == SQLITE_OPEN_READONLY && SQLiteDatabase::eReadWrite == SQLITE_OPEN_READWRITE
              && SQLiteDatabase::eCreate == SQLITE_OPEN_CREATE);

SQLiteDatabase::SQLiteDatabase()
    : m_connection(nullptr, &sqlite3_close)
{
}

SQLiteDatabase::SQLiteDatabase(GP::FileName const& file, unsigned int flags)
    : SQLiteDatabase()
{
    open(file, flags);
}

bool SQLiteDatabase::open(GP::FileName const& file, unsigned int flags)
{
    // Checked before `close`, so that a missing file does not cost the current connection.
    if (!(flags & eCreate) && !GP::FileManager::existsFile(file)) {
        return false;
    }

    close();
    // For an empty path SQLite would open a temporary database, and report writes that are then lost as done.
    auto const path = file.getSystemPath(true, true);
    return !path.empty() && connect(path, flags);
}

bool SQLiteDatabase::openInMemory()
{
    return connect(":memory:", eReadWrite | eCreate);
}

void SQLiteDatabase::close()
{
    // `sqlite3_close` refuses while a statement is still unfinalised, so none may outlive its
    // query.
    m_connection.reset();
}

bool SQLiteDatabase::connect(std::string const& path, unsigned int flags)
{
    // A failed call hands out a connection too, which has to be closed.
    sqlite3* connection = nullptr;
    auto const result =
        sqlite3_open_v2(path.c_str(), &connection, static_cast<int>(flags) | SQLITE_OPEN_FULLMUTEX, nullptr);
    m_connection.reset(connection);
    if (result != SQLITE_OK) {
        close();
    }
    return isOpen();
}

bool SQLiteDatabase::query(std::string const& statement, SQLiteParameters const& parameters)
{
    if (!isOpen()) {
        return false;
    }
    SQLiteStatement prepared(statement, m_connection.get(), parameters);
    // The stepping does the work, for writes too; `isDone` then tells a normal end from an error.
    while (prepared.nextRow()) {
    }
    return prepared.isDone();
}

bool SQLiteDatabase::query(std::string const& statement, int& value, SQLiteParameters const& parameters)
{
    std::vector<int> rows;
    // A result with two columns already fails in the inner query, and `value` is set only after
    // both checks.
    if (!query(statement, rows, parameters) || rows.size() != 1) {
        return false;
    }
    value = rows.front();
    return true;
}

} // namespace QV::FY3
