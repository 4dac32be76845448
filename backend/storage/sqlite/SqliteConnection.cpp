/*
 * Wraps the SQLite C API: SqliteConnection owns the handle and a cache of prepared statements, and
 * SqliteStatement borrows one of them for its lifetime. A caller constructs a statement, binds,
 * then calls Step for rows or Run for a change count; the destructor makes the cached statement
 * ready for its next use. Result codes other than success become StorageError, with KindOf
 * choosing the kind. Because statements are shared through the cache, two live SqliteStatement
 * objects for the same literal on one connection would disturb each other.
 */
#include "backend/storage/sqlite/SqliteConnection.h"

#include <sqlite3.h>

#include <string>

namespace Backend::Storage {

namespace {

StorageErrorKind KindOf(int code) {
    // Extended codes keep the primary code in their low byte: a unique violation, 2067, masks to
    // 19, SQLITE_CONSTRAINT.
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_CANTOPEN:
        case SQLITE_READONLY: return StorageErrorKind::Unavailable;
        case SQLITE_CONSTRAINT: return StorageErrorKind::Conflict;
        default: return StorageErrorKind::Internal;
    }
}

}  // namespace

SqliteConnection::SqliteConnection(const std::string& path, int busyTimeoutMs) {
    // NOMUTEX drops SQLite's lock on the connection, so two threads must not use it at the same
    // time.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        std::string message = "cannot open SQLite database '" + path + "': " +
                              (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        // A failed open usually still returns a handle, which has to be closed. The message was
        // copied first because it belongs to that handle.
        sqlite3_close_v2(db);
        db = nullptr;
        throw StorageError(StorageErrorKind::Unavailable, message);
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, busyTimeoutMs);
    // WAL lets readers run beside the one writer; FULL syncs every commit, so an acknowledged
    // write survives a crash of the process or the machine.
    Execute("PRAGMA journal_mode=WAL");
    Execute("PRAGMA synchronous=FULL");
    // SQLite applies this setting per connection and ignores it inside a transaction, so it is
    // made here, before any can begin.
    Execute("PRAGMA foreign_keys=ON");
}

SqliteConnection::~SqliteConnection() {
    // Statements go first, since close_v2 keeps the database open until the last one is finalized.
    for (auto& [sql, statement] : statements) sqlite3_finalize(statement);
    sqlite3_close_v2(db);
}

void SqliteConnection::Fail(int code, const char* what) const {
    // The message describes the latest call on this handle, so Fail must be called before any
    // other SQLite call.
    std::string message = std::string(what) + ": " + sqlite3_errmsg(db);
    throw StorageError(KindOf(code), message);
}

void SqliteConnection::Execute(const char* sql) {
    char* error = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        std::string message = error ? error : sqlite3_errstr(rc);
        // SQLite allocated this text, so it is freed once copied.
        sqlite3_free(error);
        throw StorageError(KindOf(rc), "SQLite: " + message);
    }
}

void SqliteConnection::RollbackQuietly() noexcept {
    // Autocommit is off exactly while a transaction is open. Some errors make SQLite roll back by
    // itself, and a second ROLLBACK would then fail.
    if (db && !sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
}

bool SqliteConnection::InTransaction() const { return db && !sqlite3_get_autocommit(db); }

sqlite3_stmt* SqliteConnection::Prepare(const char* sql) {
    // Compares the pointer, not the text, so a reused buffer holding new SQL would get the old
    // statement back.
    auto it = statements.find(sql);
    if (it != statements.end()) return it->second;
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    if (rc != SQLITE_OK) Fail(rc, "SQLite prepare");
    statements.emplace(sql, statement);
    return statement;
}

SqliteStatement::SqliteStatement(SqliteConnection& connection, const char* sql)
    : connection(connection), statement(connection.Prepare(sql)) {}

SqliteStatement::~SqliteStatement() {
    // Ends a read that stopped early, which would otherwise hold its snapshot open. Reset keeps
    // the bound values, so they are cleared separately.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
}

SqliteStatement& SqliteStatement::Bind(int index, std::string_view text) {
    // TRANSIENT makes SQLite copy the text, so the view only has to live through this call.
    int rc = sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    if (rc != SQLITE_OK) connection.Fail(rc, "SQLite bind");
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, int64_t value) {
    int rc = sqlite3_bind_int64(statement, index, value);
    if (rc != SQLITE_OK) connection.Fail(rc, "SQLite bind");
    return *this;
}

SqliteStatement& SqliteStatement::BindNull(int index) {
    int rc = sqlite3_bind_null(statement, index);
    if (rc != SQLITE_OK) connection.Fail(rc, "SQLite bind");
    return *this;
}

SqliteStatement& SqliteStatement::BindOrNull(int index, std::string_view text) {
    return text.empty() ? BindNull(index) : Bind(index, text);
}

SqliteStatement& SqliteStatement::BindOrNull(int index, const std::optional<int64_t>& value) {
    return value ? Bind(index, *value) : BindNull(index);
}

bool SqliteStatement::Step() {
    int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // Fail always throws, so no return value is needed here.
    connection.Fail(rc, "SQLite step");
}

int SqliteStatement::Run() {
    while (Step()) {
    }
    // Meaningful after INSERT, UPDATE or DELETE only; after a SELECT it would still be the count
    // of an earlier write.
    return sqlite3_changes(sqlite3_db_handle(statement));
}

std::string SqliteStatement::Text(int column) const {
    const unsigned char* text = sqlite3_column_text(statement, column);
    if (!text) return {};
    // The length is asked for after the text, so it counts the UTF-8 bytes just returned, and zero
    // bytes inside the text are kept.
    return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(statement, column)));
}

int64_t SqliteStatement::Int(int column) const { return sqlite3_column_int64(statement, column); }

bool SqliteStatement::IsNull(int column) const { return sqlite3_column_type(statement, column) == SQLITE_NULL; }

}  // namespace Backend::Storage
