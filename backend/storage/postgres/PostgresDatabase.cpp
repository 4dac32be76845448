/*
 * Runs a caller's work as a PostgreSQL transaction on a bounded pool of connections, and applies
 * schema migrations through the same pool. Transact loops over RunOnce, which acquires a
 * connection, runs the work, commits or rolls back, and releases the connection. RunOnce decides
 * whether a failure deserves another run and Transact pauses and reruns, so the work must tolerate
 * being executed several times. poolMutex guards idle and openConnections, and that count covers
 * connections in use or still being opened as well as idle ones.
 */
#include "backend/storage/postgres/PostgresDatabase.h"

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>

#include "backend/storage/postgres/PostgresConnection.h"
#include "backend/storage/postgres/PostgresStatement.h"
#include "backend/storage/postgres/PostgresTransaction.h"
#include "backend/storage/postgres/PostgresUrl.h"
#include "backend/storage/postgres/PostgresWriteAnchors.h"
#include "engine/core/DateTime.h"

namespace Backend::Storage {

namespace {

// The database whose Transact is running on this thread, or null. It is compared by address and
// not dereferenced.
thread_local const void* transactingOn = nullptr;

// The destructor clears the mark on exceptional exits too; otherwise work that throws would leave
// this thread refused by later Transact calls.
struct NestingGuard {
    explicit NestingGuard(const void* database) { transactingOn = database; }
    ~NestingGuard() { transactingOn = nullptr; }
};

// Full jitter: a random pause up to a bound that doubles per attempt, so writers that collided
// spread out instead of colliding again in step.
void PauseBeforeRetry(int attempt) {
    // Seeded once per thread, so the generator needs no lock and colliding writers draw different
    // pauses.
    thread_local std::minstd_rand random(std::random_device{}());
    // Attempt 1 gives 500 << 1 = 1000 µs and attempt 5 gives 16000; attempt 6 would give 32000 and
    // is capped at 20000. Limiting the shift to 10 keeps a high attempt number from overflowing
    // it.
    int64_t boundMicros = std::min<int64_t>(int64_t{500} << std::min(attempt, 10), 20'000);
    // The pause is at least a quarter of the bound: 250 to 1000 µs after attempt 1, 5000 to 20000
    // µs from attempt 6 on.
    std::uniform_int_distribution<int64_t> pause(boundMicros / 4, boundMicros);
    std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
}

// 40001 is a serialization failure and 40P01 a detected deadlock; in both the server aborted this
// transaction in favour of another, so a rerun can succeed.
bool IsSerializationFailure(const std::string& state) { return state == "40001" || state == "40P01"; }
// 23505 is a unique violation, 23P01 an exclusion constraint violation.
bool IsDuplicateKey(const std::string& state) { return state == "23505" || state == "23P01"; }

// Duplicate keys and lost connections get a few runs only: a race resolves on the next run,
// while a real duplicate or an unreachable server fails the same way every time.
constexpr int ShortRetryAttempts = 3;

}  // namespace

PostgresDatabase::PostgresDatabase(PostgresOptions options) : options(std::move(options)) {}

// Defined here because the header only forward-declares PostgresConnection, and destroying the
// idle pool needs the complete type.
PostgresDatabase::~PostgresDatabase() = default;

StorageStatus PostgresDatabase::Open(const PostgresOptions& options, std::unique_ptr<PostgresDatabase>& database) {
    if (options.ConnectionUrl.empty())
        return StorageStatus::Failure(StorageErrorKind::Internal, "PostgreSQL connection URL is empty");
    // The constructor is private, which rules out std::make_unique.
    std::unique_ptr<PostgresDatabase> opened(new PostgresDatabase(options));
    if (opened->options.Description.empty()) opened->options.Description = "postgresql";
    try {
        // Acquiring proves that the server answers with these options; releasing keeps the
        // connection pooled for the first transaction.
        auto connection = opened->Acquire();
        opened->Release(std::move(connection));
    } catch (const StorageError& e) {
        return StorageStatus::Failure(e.Kind(), e.what());
    }
    // The caller's pointer is assigned on success alone; a failed open leaves it as it was.
    database = std::move(opened);
    return StorageStatus::Success();
}

StorageStatus PostgresDatabase::Open(std::string_view url, std::unique_ptr<PostgresDatabase>& database) {
    PostgresOptions options;
    StorageStatus parsed = ParsePostgresUrl(url, options);
    if (!parsed.Ok()) return parsed;
    return Open(options, database);
}

// The three counters are loaded one after another, so under load they need not belong to the same
// instant.
PostgresStatistics PostgresDatabase::Statistics() const {
    return PostgresStatistics{transactions.load(), retries.load(), connectionsOpened.load()};
}

std::unique_ptr<PostgresConnection> PostgresDatabase::Acquire() {
    for (;;) {
        std::unique_ptr<PostgresConnection> candidate;
        {
            std::unique_lock lock(poolMutex);
            // The wait releases poolMutex and returns at once when the condition already holds.
            // The time limit starts afresh on each pass of the outer loop.
            bool available = poolAvailable.wait_for(lock, std::chrono::milliseconds(options.PoolWaitMs), [&] {
                return !idle.empty() || openConnections < options.MaxConnections;
            });
            if (!available)
                throw StorageError(StorageErrorKind::Unavailable, "all " + std::to_string(options.MaxConnections) +
                                                                      " PostgreSQL connections stayed busy for " +
                                                                      std::to_string(options.PoolWaitMs) + " ms");
            if (!idle.empty()) {
                candidate = std::move(idle.front());
                idle.pop_front();
            } else {
                // The slot is reserved under the lock although connecting happens later without
                // it; otherwise several threads could see the same free slot and exceed
                // MaxConnections.
                ++openConnections;
            }
        }
        // No candidate means a slot was reserved, so leave the loop and connect.
        if (!candidate) break;
        if (candidate->UsableAfterIdle()) return candidate;
        // The server ended this session while it was idle (a restart, an administrator).
        candidate.reset();
        // The dead connection gives up its slot, and the loop then tries the next idle connection
        // or opens a new one.
        std::lock_guard lock(poolMutex);
        --openConnections;
        poolAvailable.notify_one();
    }
    try {
        auto connection = std::make_unique<PostgresConnection>(options.ConnectionUrl, options.Schema);
        ++connectionsOpened;
        return connection;
    } catch (...) {
        // Give the reserved slot back; without this each failed connect would shrink the pool for
        // good.
        std::lock_guard lock(poolMutex);
        --openConnections;
        poolAvailable.notify_one();
        throw;
    }
}

// Must be called once for each connection that Acquire returned, since it either refills idle or
// lowers the count. A null pointer is counted as a closed connection.
void PostgresDatabase::Release(std::unique_ptr<PostgresConnection> connection) {
    bool keep = connection && !connection->Broken();
    if (!keep) connection.reset();  // closed outside the lock
    std::lock_guard lock(poolMutex);
    if (keep) idle.push_back(std::move(connection));
    else --openConnections;
    // Both outcomes make room, an idle connection or a free slot, so a waiter is woken either way.
    poolAvailable.notify_one();
}

StorageStatus PostgresDatabase::Transact(TransactionMode mode, const TransactionWork& work) {
    // Checked before the guard exists: a guard built by the refused inner call would clear the
    // outer call's mark on return.
    if (transactingOn == this)
        return StorageStatus::Failure(StorageErrorKind::Internal, "nested PostgreSQL transaction on one thread");
    NestingGuard nesting(this);
    ++transactions;
    auto started = std::chrono::steady_clock::now();
    for (int attempt = 1;; ++attempt) {
        bool retry = false;
        // Decided before the run, so a run that starts within the budget may still be retried
        // after it has passed. With 5000 ms, a run from 4900 to 5200 ms that hits a conflict gets
        // one more run, which is then the last.
        bool mayRetry = attempt < options.MaxAttempts &&
                        std::chrono::steady_clock::now() - started < std::chrono::milliseconds(options.RetryBudgetMs);
        StorageStatus status = RunOnce(mode, work, retry, attempt, mayRetry);
        if (!retry) return status;
        ++retries;
        PauseBeforeRetry(attempt);
    }
}

// Makes one run. The caller must pass `retry` as false; it is assigned on failure paths only, and
// when it ends up true Transact drops the returned status.
StorageStatus PostgresDatabase::RunOnce(TransactionMode mode, const TransactionWork& work, bool& retry, int attempt,
                                        bool mayRetry) {
    std::unique_ptr<PostgresConnection> connection;
    try {
        connection = Acquire();
    } catch (const StorageError& e) {
        // With the defaults, a first wait that times out after 10000 ms gets a single rerun,
        // because the 5000 ms budget is spent by then.
        retry = e.Kind() == StorageErrorKind::Unavailable && mayRetry && attempt < ShortRetryAttempts;
        return StorageStatus::Failure(e.Kind(), e.what());
    }
    // The connection is pooled, so an SQLSTATE left by an earlier transaction could otherwise be
    // taken for this one's and cause a wrong retry.
    connection->ClearLastError();
    bool commitSent = false;
    try {
        connection->BeginTransaction(mode == TransactionMode::ReadOnly
                                         ? "BEGIN ISOLATION LEVEL REPEATABLE READ, READ ONLY"
                                         : "BEGIN ISOLATION LEVEL REPEATABLE READ");
        // Created anew per run, so a rerun does not inherit what a failed run had noted.
        PostgresWriteAnchors anchors(mode == TransactionMode::ReadWrite);
        TransactionEnd end;
        {
            // The inner scope destroys tx before the connection is committed, rolled back or
            // returned to the pool.
            PostgresTransaction tx(*connection, anchors);
            end = work(tx);
        }
        // A transaction an earlier statement aborted must not be reported as committed.
        bool aborted = connection->InFailedTransaction();
        if (end == TransactionEnd::Rollback || aborted) {
            connection->RollbackTransaction();
            Release(std::move(connection));
            // An abort is reported as a failure even if the work asked for a rollback; a rollback
            // that was merely requested counts as success.
            if (aborted)
                return StorageStatus::Failure(StorageErrorKind::Internal,
                                              "PostgreSQL rolled the transaction back after an earlier error");
            return StorageStatus::Success();
        }
        if (mode == TransactionMode::ReadOnly) {
            connection->CommitReadOnlyTransaction();
            // The COMMIT's answer may still be unread here; UsableAfterIdle collects it when the
            // connection is next taken.
            Release(std::move(connection));
            return StorageStatus::Success();
        }
        // A transaction that changed nothing cannot have made a write skew; one that did
        // writes its anchors in the COMMIT's round trip.
        if (connection->WroteInTransaction()) anchors.Queue(*connection);
        // Only a COMMIT that follows statements can leave the outcome in doubt.
        commitSent = !connection->NothingToCommit();
        // Queued writes go out with this call, so a duplicate key from an earlier insert may first
        // be thrown here. commitSent is set beforehand because the call can throw.
        std::string tag = connection->CommitTransaction();
        Release(std::move(connection));
        // PostgreSQL answers COMMIT in an aborted transaction with the tag ROLLBACK and no error,
        // so the tag has to be compared.
        if (tag != "COMMIT")
            return StorageStatus::Failure(StorageErrorKind::Internal,
                                          "PostgreSQL rolled the transaction back after an earlier error");
        return StorageStatus::Success();
    } catch (const StorageError& e) {
        // Copied before the cleanup below, which may change the connection's state and then moves
        // the pointer away.
        std::string state = connection->LastSqlState();
        bool broken = connection->Broken();
        // If the connection drops on a queued write ahead of the COMMIT, CommitNeverRan is true
        // and the run counts as an ordinary broken connection, which may be retried.
        bool inDoubt = commitSent && broken && !connection->CommitNeverRan();
        connection->RollbackQuietly();
        Release(std::move(connection));
        if (inDoubt)
            return StorageStatus::Failure(StorageErrorKind::Unavailable,
                                          std::string("connection lost during COMMIT; the change may or may not "
                                                      "have been saved: ") +
                                              e.what());
        if (IsSerializationFailure(state)) {
            retry = mayRetry;
        } else if (IsDuplicateKey(state) || broken) {
            retry = mayRetry && attempt < ShortRetryAttempts;
        }
        return StorageStatus::Failure(e.Kind(), e.what());
    } catch (...) {
        // Exceptions other than StorageError, such as one thrown by the work, leave Transact
        // unchanged, but the connection is still rolled back and returned.
        connection->RollbackQuietly();
        Release(std::move(connection));
        throw;
    }
}

std::vector<int> PostgresDatabase::AppliedVersions(PostgresConnection& connection) {
    std::vector<int> versions;
    // The ascending order is required: PendingMigrations searches the result with binary_search.
    PostgresStatement s(connection, "SELECT version FROM schema_migrations ORDER BY version");
    try {
        s.Run();
    } catch (const StorageError&) {
        if (connection.LastSqlState() == "42P01") return versions;  // never migrated
        throw;
    }
    for (int row = 0; row < s.Rows(); ++row) versions.push_back(static_cast<int>(s.Int(row, 0)));
    return versions;
}

StorageStatus PostgresDatabase::PendingMigrations(std::vector<MigrationInfo>& pending) {
    // Cleared first, so a failure does not leave the caller's old entries looking like pending
    // ones.
    pending.clear();
    std::unique_ptr<PostgresConnection> connection;
    try {
        connection = Acquire();
        std::vector<int> applied = AppliedVersions(*connection);
        for (const Migration& m : Migrations())
            if (!std::binary_search(applied.begin(), applied.end(), m.Version))
                pending.push_back(MigrationInfo{m.Version, std::string(m.Name)});
        Release(std::move(connection));
        return StorageStatus::Success();
    } catch (const StorageError& e) {
        // The pointer is null when Acquire itself threw; then there is nothing to return to the
        // pool.
        if (connection) Release(std::move(connection));
        return StorageStatus::Failure(e.Kind(), e.what());
    }
}

// Commits each migration in its own transaction, so steps finished before a failure stay applied
// and the next call skips them.
StorageStatus PostgresDatabase::Migrate() {
    std::unique_ptr<PostgresConnection> connection;
    std::string step = "setup";
    try {
        connection = Acquire();
        // An identifier cannot travel as a bound parameter, so the schema name is quoted into the
        // text.
        if (!options.Schema.empty())
            connection->Execute("CREATE SCHEMA IF NOT EXISTS " + connection->QuoteIdentifier(options.Schema));
        // Two processes creating the table at once: the loser sees a duplicate key in the
        // catalog, or the table or its row type already there (42P07, 42710); once more is enough.
        for (int attempt = 1;; ++attempt) {
            try {
                connection->Execute(
                    "CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, "
                    "name TEXT NOT NULL, applied_at BIGINT NOT NULL)");
                break;
            } catch (const StorageError&) {
                const std::string& state = connection->LastSqlState();
                // The CREATE runs outside a transaction block, so its failure leaves nothing to
                // roll back before the second try.
                if (attempt >= 2 || !(IsDuplicateKey(state) || state == "42P07" || state == "42710")) throw;
            }
        }
        for (const Migration& m : Migrations()) {
            step = std::to_string(m.Version) + " " + std::string(m.Name);
            // The version row is written first: a process migrating concurrently waits on it
            // and then skips the step, so each step runs exactly once.
            connection->Execute("BEGIN");
            PostgresStatement claim(*connection,
                                    "INSERT INTO schema_migrations (version, name, applied_at) VALUES ($1, $2, $3) "
                                    "ON CONFLICT (version) DO NOTHING");
            claim.Bind(int64_t{m.Version}).Bind(m.Name).Bind(Utility::DateTime::UtcNow().Ticks());
            // One inserted row means this process claimed the version and runs its script; zero
            // means it is already recorded. Claim and script share a transaction, so a failing
            // script takes its claim back with it.
            if (claim.Run() == 1) connection->Execute(std::string(m.Sql));
            connection->Execute("COMMIT");
        }
        Release(std::move(connection));
        return StorageStatus::Success();
    } catch (const StorageError& e) {
        if (connection) {
            connection->RollbackQuietly();
            Release(std::move(connection));
        }
        return StorageStatus::Failure(e.Kind(), "migration " + step + " failed: " + e.what());
    }
}

}  // namespace Backend::Storage
