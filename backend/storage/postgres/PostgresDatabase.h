// PostgresDatabase: the Database on a PostgreSQL server, shared by any number of stateless
// server processes.
//
// Each process keeps a pool of connections (PostgresOptions::MaxConnections) opened on demand.
// Read-write transactions run at REPEATABLE READ (snapshot isolation) and are made serializable
// by the rows they change: PostgreSQL lets only one of two concurrent transactions that change
// the same row commit, and at commit each one also changes the anchor rows of what it depended
// on (PostgresWriteAnchors.h: the players it touched, the display names it looked up), so two
// transactions of one player — a lease claim and a renewal, two saves, a balance check and a
// debit — never both commit from the same old state. The loser of such a race, a deadlock or a
// duplicate key reruns the work after a short random pause, for up to RetryBudgetMs.
// Transactions of different players share no row (unless both change a shared one: title
// data, a statistic's definition at its reset), so a burst of new accounts or saves never makes
// them rerun; SERIALIZABLE did, since PostgreSQL checks it per index page and a new table's few
// pages hold everyone. Read-only transactions read one consistent snapshot
// (REPEATABLE READ): they never fail on a conflict and never make a writer fail; what they may
// see differently from a serial run is only the order of two writers that ran at the same
// time. A connection lost before COMMIT is retried on a fresh connection; one lost during
// COMMIT is reported as Unavailable and never rerun, since it may have committed.
//
// The SQL stays within what PostgreSQL-compatible distributed databases accept: no advisory
// locks, no LISTEN/NOTIFY, no server-side functions. Transact must not be nested on one
// thread. Thread-safe.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "backend/storage/Database.h"
#include "backend/storage/Migration.h"

namespace Backend::Storage {

class PostgresConnection;

struct PostgresOptions {
    std::string ConnectionUrl;   // libpq URL or conninfo, without our own parameters
    std::string Schema;          // empty: the server's search_path
    std::string Description;     // for Describe(): the URL without its password
    int MaxConnections = 16;
    int PoolWaitMs = 10000;      // a transaction waiting longer for a connection fails (Unavailable)
    int MaxAttempts = 100;       // runs of the work under conflicts …
    int RetryBudgetMs = 5000;    // … and for at most this long
};

// Counters since open, for benchmarks and logs.
struct PostgresStatistics {
    int64_t Transactions = 0;
    int64_t Retries = 0;
    int64_t ConnectionsOpened = 0;
};

class PostgresDatabase final : public Database {
public:
    // Opens one connection now, so a wrong URL or password is reported at start.
    static StorageStatus Open(const PostgresOptions& options, std::unique_ptr<PostgresDatabase>& database);
    // Open from a "postgresql://…" URL (see PostgresUrl.h).
    static StorageStatus Open(std::string_view url, std::unique_ptr<PostgresDatabase>& database);
    ~PostgresDatabase() override;

    StorageStatus Transact(TransactionMode mode, const TransactionWork& work) override;
    StorageStatus Migrate() override;
    StorageStatus PendingMigrations(std::vector<MigrationInfo>& pending) override;
    std::string Describe() const override { return options.Description; }

    PostgresStatistics Statistics() const;
    const PostgresOptions& Options() const { return options; }

    // Every migration of this program (from backend/storage/postgres/migrations), ascending.
    static std::span<const Migration> Migrations();

private:
    explicit PostgresDatabase(PostgresOptions options);

    // The longest-idle connection (so that a read-only COMMIT sent without waiting has had time
    // to be answered), checked outside the lock; or a new one while the pool has room.
    std::unique_ptr<PostgresConnection> Acquire();
    // A broken connection is closed; others go back to the pool.
    void Release(std::unique_ptr<PostgresConnection> connection);
    // `mayRetry`: whether a conflict may still be retried (attempts and time left).
    StorageStatus RunOnce(TransactionMode mode, const TransactionWork& work, bool& retry, int attempt, bool mayRetry);
    std::vector<int> AppliedVersions(PostgresConnection& connection);

    PostgresOptions options;
    std::mutex poolMutex;
    std::condition_variable poolAvailable;
    std::deque<std::unique_ptr<PostgresConnection>> idle;
    int openConnections = 0;
    std::atomic<int64_t> transactions{0};
    std::atomic<int64_t> retries{0};
    std::atomic<int64_t> connectionsOpened{0};
};

}  // namespace Backend::Storage
