// SqliteDatabase: the Database on one SQLite file (WAL), for a single server process or the
// game's embedded backend.
//
// Connections come from a pool (one per concurrent transaction). Write transactions start with
// BEGIN IMMEDIATE and are serialized in-process by a mutex, so writers queue fairly instead of
// spinning on the file lock; the busy timeout covers other processes (umbrak-server import while
// a server runs). Readers run beside the writer on WAL snapshots. Transact must not be nested on
// one thread. Thread-safe.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "backend/storage/Database.h"
#include "backend/storage/Migration.h"

namespace Backend::Storage {

class SqliteConnection;

struct SqliteOptions {
    std::string Path;
    int MaxConnections = 32;
    int BusyTimeoutMs = 5000;
    int MaxAttempts = 5;  // runs of the work when the file stays locked
};

class SqliteDatabase final : public Database {
public:
    // Opens (creating if needed) the file; fails with a message naming the path.
    static StorageStatus Open(const SqliteOptions& options, std::unique_ptr<SqliteDatabase>& database);
    ~SqliteDatabase() override;

    StorageStatus Transact(TransactionMode mode, const TransactionWork& work) override;
    StorageStatus Migrate() override;
    StorageStatus PendingMigrations(std::vector<MigrationInfo>& pending) override;
    std::string Describe() const override { return "sqlite:" + options.Path; }

    // Every migration of this program (from backend/storage/sqlite/migrations), ascending.
    static std::span<const Migration> Migrations();

private:
    explicit SqliteDatabase(SqliteOptions options);

    std::unique_ptr<SqliteConnection> Acquire();
    void Release(std::unique_ptr<SqliteConnection> connection);
    std::vector<int> AppliedVersions(SqliteConnection& connection);

    SqliteOptions options;
    std::mutex poolMutex;
    std::condition_variable poolAvailable;
    std::vector<std::unique_ptr<SqliteConnection>> idle;
    int openConnections = 0;
    std::mutex writeMutex;
};

}  // namespace Backend::Storage
