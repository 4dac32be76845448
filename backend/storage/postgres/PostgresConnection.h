// PostgresConnection: one libpq connection, with its prepared statements, the batching of its
// transactions' statements, and the mapping of PostgreSQL errors to storage error kinds.
//
// Round trips are what a transaction on loopback mostly waits for, so a transaction sends as
// few as it can: BEGIN is held back and goes out with the first statement; writes whose
// answer the caller does not need (an insert, an upsert) are queued and go out, in one
// pipeline, with the next statement that needs an answer or with COMMIT. A failure of a queued
// write is therefore thrown by that later call (or the commit) — still inside the same
// transaction, which is what the storage interface promises. A read-only transaction's COMMIT
// is sent without waiting; its answer is collected before the connection's next command. A
// transaction that runs no statement still makes one round trip, so it shows whether the
// database answers (the health check).
//
// Used by one thread at a time (PostgresDatabase hands connections out from a pool). Every SQL
// text given here is a constant of our own; values only ever travel as bound parameters
// (PostgresStatement). Failures throw StorageError; the SQLSTATE of the last failure stays
// readable so the transaction loop can tell a serialization failure from a duplicate key.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "backend/storage/StorageStatus.h"

struct pg_conn;
struct pg_result;

namespace Backend::Storage {

// One statement's parameters: text or binary values, NULLs, and their formats.
struct PostgresParameters {
    std::vector<std::string> Values;
    std::vector<bool> IsNull;
    std::vector<int> Formats;  // 0 text, 1 binary
};

class PostgresConnection {
public:
    // Connects with a libpq URL or conninfo string and, when `schema` is not empty, makes it the
    // only schema on the search path. Throws StorageError (Unavailable) naming the server.
    PostgresConnection(const std::string& connectionUrl, const std::string& schema);
    ~PostgresConnection();
    PostgresConnection(const PostgresConnection&) = delete;
    PostgresConnection& operator=(const PostgresConnection&) = delete;

    // Runs SQL text without parameters (schema scripts, BEGIN/COMMIT); may hold several
    // statements. Returns the command tag of the last one ("COMMIT", "ROLLBACK", …).
    std::string Execute(const char* sql);
    std::string Execute(const std::string& sql) { return Execute(sql.c_str()); }
    // Forgets queued work and rolls back an open transaction; never throws.
    void RollbackQuietly() noexcept;

    // Starts a transaction with `beginSql` (a literal), sent with the first statement.
    void BeginTransaction(const char* beginSql);
    // Ends the transaction: the command tag of COMMIT ("COMMIT", or "ROLLBACK" when an earlier
    // error had aborted it). Throws for a failed queued write or a failed commit.
    std::string CommitTransaction();
    // Ends a read-only transaction without waiting for the answer (nothing can be lost by it).
    void CommitReadOnlyTransaction();
    void RollbackTransaction();
    // The transaction has run and queued no statement: its COMMIT cannot change anything.
    bool NothingToCommit() const { return pendingBegin != nullptr && queued.empty(); }
    // The transaction has run or queued a statement other than a SELECT.
    bool WroteInTransaction() const { return wrote; }
    // The last batch failed on a command before its COMMIT, so the COMMIT never ran even if the
    // connection is gone now.
    bool CommitNeverRan() const { return failedBeforeCommit; }
    // An earlier statement failed and the server now ignores everything up to the rollback.
    bool InFailedTransaction() const;

    // Runs the prepared form of `sql` (a literal) and returns its result, owned by the caller,
    // who passes a failed one to Fail. Held-back BEGIN and queued writes go in the same round trip.
    pg_result* RunPrepared(const char* sql, const PostgresParameters& parameters);
    // Queues the prepared form of `sql` (a literal); its answer is checked later.
    void Queue(const char* sql, PostgresParameters parameters);

    // The socket is gone or the server ended the session: the connection must be discarded.
    bool Broken() const;
    // For a connection taken from the pool: collects any unread answer and looks (without
    // waiting) whether the server has closed the session meanwhile — a restart, an
    // administrator — so that a transaction never finds out only at its COMMIT.
    bool UsableAfterIdle();

    // Throws the StorageError for a failed result (or for a null one: a lost connection).
    [[noreturn]] void Fail(const pg_result* result, const char* what);
    // SQLSTATE of the last failure thrown through Fail; empty when it had none.
    const std::string& LastSqlState() const { return lastSqlState; }
    void ClearLastError() { lastSqlState.clear(); }
    // `name` quoted as an SQL identifier (for the schema name, which comes from settings).
    std::string QuoteIdentifier(const std::string& name);

    // SQLSTATE → storage error kind.
    static StorageErrorKind KindOf(std::string_view sqlState);

private:
    struct QueuedStatement {
        const std::string* Name;
        PostgresParameters Parameters;
    };

    // The server-side name of `sql`, preparing it on first use (statements are per session, so
    // this needs no transaction).
    const std::string& Prepared(const char* sql);
    // Sends the held-back BEGIN, the queued writes and then `finalName` (a prepared statement,
    // or the text "COMMIT" when `finalIsCommit`) in one pipeline; returns the final result.
    // Throws the first failure among the earlier ones.
    pg_result* RunBatch(const std::string* finalName, const PostgresParameters* finalParameters, bool finalIsCommit);
    void SendPending();
    // BEGIN and COMMIT of a transaction that ran no statement, in one round trip.
    std::string RunEmptyTransaction();
    // Reads the answer of a COMMIT sent without waiting.
    void CollectDeferred() noexcept;

    pg_conn* conn = nullptr;
    const char* pendingBegin = nullptr;
    std::vector<QueuedStatement> queued;
    bool commitInFlight = false;
    bool failedBeforeCommit = false;
    bool wrote = false;
    std::unordered_map<const char*, std::string> statements;
    std::string lastSqlState;
};

}  // namespace Backend::Storage
