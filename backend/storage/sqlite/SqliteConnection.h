// SqliteConnection: one open connection to the database file, with its prepared statements.
// SqliteStatement: a cached prepared statement in use, with typed binds and reads.
//
// A connection is used by one thread at a time (SqliteDatabase hands them out from a pool).
// Every SQL text passed here is a constant of our own; values only ever go in as bound
// parameters. Failures throw StorageError with the SQLite message.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "backend/storage/StorageStatus.h"

struct sqlite3;
struct sqlite3_stmt;

namespace Backend::Storage {

class SqliteConnection {
public:
    // Opens (creating if needed) the file and applies the connection settings.
    SqliteConnection(const std::string& path, int busyTimeoutMs);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // Runs SQL text without parameters (schema scripts, BEGIN/COMMIT).
    void Execute(const char* sql);
    void Execute(const std::string& sql) { Execute(sql.c_str()); }
    // ROLLBACK if a transaction is open; never throws.
    void RollbackQuietly() noexcept;
    bool InTransaction() const;

    sqlite3_stmt* Prepare(const char* sql);
    [[noreturn]] void Fail(int code, const char* what) const;

private:
    sqlite3* db = nullptr;
    std::unordered_map<const char*, sqlite3_stmt*> statements;
};

class SqliteStatement {
public:
    // `sql` must be a string literal (statements are cached by its address).
    SqliteStatement(SqliteConnection& connection, const char* sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Parameters are numbered from 1.
    SqliteStatement& Bind(int index, std::string_view text);
    SqliteStatement& Bind(int index, int64_t value);
    SqliteStatement& BindNull(int index);
    // Empty text binds NULL (optional text columns).
    SqliteStatement& BindOrNull(int index, std::string_view text);
    SqliteStatement& BindOrNull(int index, const std::optional<int64_t>& value);

    // True while a row is available.
    bool Step();
    // Steps to the end; returns the number of rows changed.
    int Run();

    // Columns are numbered from 0. NULL reads as "" / 0.
    std::string Text(int column) const;
    int64_t Int(int column) const;
    bool IsNull(int column) const;

private:
    SqliteConnection& connection;
    sqlite3_stmt* statement;
};

}  // namespace Backend::Storage
