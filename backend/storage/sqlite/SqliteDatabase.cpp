/*
 * Runs units of work against one SQLite file and brings its schema up to date. Transact borrows a
 * connection with Acquire, opens a transaction on it, hands the work a SqliteTransaction, then
 * commits or rolls back and returns the connection with Release. Migrate and PendingMigrations
 * borrow from the same pool and compare the built-in migration list with the schema_migrations
 * table. A StorageError raised along the way becomes a StorageStatus, while other exceptions
 * thrown by the work pass through to the caller.
 */
#include "backend/storage/sqlite/SqliteDatabase.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "backend/storage/sqlite/SqliteConnection.h"
#include "backend/storage/sqlite/SqliteTransaction.h"
#include "engine/core/DateTime.h"

namespace Backend::Storage {

namespace {

// One flag per thread, shared by all SqliteDatabase objects, so a Transact on a second database
// inside the first one's work is refused too.
thread_local bool insideTransaction = false;

// Clears the flag on every way out of Transact, exceptions included. A plain flag is enough,
// without a counter, because a nested call is refused before it builds a guard.
struct NestingGuard {
    NestingGuard() { insideTransaction = true; }
    ~NestingGuard() { insideTransaction = false; }
};

}  // namespace

SqliteDatabase::SqliteDatabase(SqliteOptions options) : options(std::move(options)) {}

// Defaulted here because destroying the idle pool needs the full SqliteConnection type, which the
// header only declares.
SqliteDatabase::~SqliteDatabase() = default;

StorageStatus SqliteDatabase::Open(const SqliteOptions& options, std::unique_ptr<SqliteDatabase>& database) {
    if (options.Path.empty()) return StorageStatus::Failure(StorageErrorKind::Internal, "SQLite path is empty");
    std::unique_ptr<SqliteDatabase> opened(new SqliteDatabase(options));
    try {
        // Opening one connection now reports a bad path at start, not at the first request.
        auto connection = opened->Acquire();
        opened->Release(std::move(connection));
    } catch (const StorageError& e) {
        return StorageStatus::Failure(e.Kind(), e.what());
    }
    // Assigned only on success; a failed Open leaves the caller's pointer as it was.
    database = std::move(opened);
    return StorageStatus::Success();
}

std::unique_ptr<SqliteConnection> SqliteDatabase::Acquire() {
    std::unique_lock lock(poolMutex);
    poolAvailable.wait(lock, [&] { return !idle.empty() || openConnections < options.MaxConnections; });
    if (!idle.empty()) {
        auto connection = std::move(idle.back());
        idle.pop_back();
        return connection;
    }
    // The slot is counted before the lock is dropped, so other threads can't exceed MaxConnections
    // while this one opens the file unlocked. If opening throws, the slot is given back and one
    // waiter is woken to try it.
    ++openConnections;
    lock.unlock();
    try {
        return std::make_unique<SqliteConnection>(options.Path, options.BusyTimeoutMs);
    } catch (...) {
        lock.lock();
        --openConnections;
        poolAvailable.notify_one();
        throw;
    }
}

// A null connection gives back only the slot, so a later Acquire may open a fresh connection in
// its place.
void SqliteDatabase::Release(std::unique_ptr<SqliteConnection> connection) {
    std::lock_guard lock(poolMutex);
    if (connection) {
        idle.push_back(std::move(connection));
    } else {
        --openConnections;
    }
    poolAvailable.notify_one();
}

StorageStatus SqliteDatabase::Transact(TransactionMode mode, const TransactionWork& work) {
    if (insideTransaction)
        return StorageStatus::Failure(StorageErrorKind::Internal, "nested SQLite transaction on one thread");
    NestingGuard nesting;
    // Each pass starts the work again from nothing, so the work must tolerate running more than
    // once: effects outside the database are not undone by the rollback.
    for (int attempt = 1;; ++attempt) {
        std::unique_ptr<SqliteConnection> connection;
        try {
            connection = Acquire();
        } catch (const StorageError& e) {
            return StorageStatus::Failure(e.Kind(), e.what());
        }
        std::unique_lock<std::mutex> writeLock;
        if (mode == TransactionMode::ReadWrite) writeLock = std::unique_lock(writeMutex);
        try {
            connection->Execute(mode == TransactionMode::ReadWrite ? "BEGIN IMMEDIATE" : "BEGIN");
            TransactionEnd end;
            {
                // The inner scope destroys the SqliteTransaction before COMMIT or ROLLBACK is
                // executed on its connection.
                SqliteTransaction tx(*connection);
                end = work(tx);
            }
            // A rollback chosen by the work still returns Success; Failure is kept for storage
            // errors.
            connection->Execute(end == TransactionEnd::Commit ? "COMMIT" : "ROLLBACK");
            writeLock = {};
            Release(std::move(connection));
            return StorageStatus::Success();
        } catch (const StorageError& e) {
            connection->RollbackQuietly();
            writeLock = {};
            Release(std::move(connection));
            // With MaxAttempts 5 the pauses are 10, 20, 30 and 40 ms, and the fifth Unavailable is
            // returned. Mutex and connection are given up before the sleep so other threads can
            // use them.
            if (e.Kind() == StorageErrorKind::Unavailable && attempt < options.MaxAttempts) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10 * attempt));
                continue;
            }
            return StorageStatus::Failure(e.Kind(), e.what());
        } catch (...) {
            connection->RollbackQuietly();
            writeLock = {};
            Release(std::move(connection));
            throw;
        }
    }
}

std::vector<int> SqliteDatabase::AppliedVersions(SqliteConnection& connection) {
    connection.Execute(
        "CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, name TEXT NOT NULL, "
        "applied_at INTEGER NOT NULL)");
    std::vector<int> versions;
    // The ascending order is required: callers run binary_search on the result.
    SqliteStatement s(connection, "SELECT version FROM schema_migrations ORDER BY version");
    while (s.Step()) versions.push_back(static_cast<int>(s.Int(0)));
    return versions;
}

StorageStatus SqliteDatabase::PendingMigrations(std::vector<MigrationInfo>& pending) {
    pending.clear();
    std::unique_ptr<SqliteConnection> connection;
    try {
        connection = Acquire();
        std::vector<int> applied = AppliedVersions(*connection);
        for (const Migration& m : Migrations())
            if (!std::binary_search(applied.begin(), applied.end(), m.Version))
                pending.push_back(MigrationInfo{m.Version, std::string(m.Name)});
        Release(std::move(connection));
        return StorageStatus::Success();
    } catch (const StorageError& e) {
        if (connection) Release(std::move(connection));
        return StorageStatus::Failure(e.Kind(), e.what());
    }
}

StorageStatus SqliteDatabase::Migrate() {
    std::unique_ptr<SqliteConnection> connection;
    std::lock_guard writeLock(writeMutex);
    try {
        connection = Acquire();
        for (const Migration& m : Migrations()) {
            // Re-read inside each step's transaction: another process may be migrating too.
            connection->Execute("BEGIN IMMEDIATE");
            std::vector<int> applied = AppliedVersions(*connection);
            if (!std::binary_search(applied.begin(), applied.end(), m.Version)) {
                // The migration's SQL and its schema_migrations row share one transaction, so a
                // version is recorded exactly when its changes are committed. A failure keeps the
                // earlier steps, and the next run skips them.
                connection->Execute(std::string(m.Sql));
                SqliteStatement s(*connection,
                                  "INSERT INTO schema_migrations (version, name, applied_at) VALUES (?1, ?2, ?3)");
                s.Bind(1, int64_t{m.Version}).Bind(2, m.Name).Bind(3, Utility::DateTime::UtcNow().Ticks());
                s.Run();
            }
            connection->Execute("COMMIT");
        }
        Release(std::move(connection));
        return StorageStatus::Success();
    } catch (const StorageError& e) {
        if (connection) {
            connection->RollbackQuietly();
            Release(std::move(connection));
        }
        return StorageStatus::Failure(e.Kind(), std::string("migration failed: ") + e.what());
    }
}

}  // namespace Backend::Storage
