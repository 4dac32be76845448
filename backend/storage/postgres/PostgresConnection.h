// PostgresConnection: one libpq connection, with its prepared statements, the round-trip
// savings of its transactions, and the mapping of PostgreSQL errors to storage error kinds.
//
// A transaction's BEGIN is not sent on its own: it travels with the transaction's first
// statement in one pipeline; a transaction that runs no statement still makes one round trip,
// so that it shows whether the database answers (the health check). A read-only transaction's
// COMMIT is sent without waiting for its answer, which is collected before the connection's
// next command. A loopback round trip costs about as much as a simple statement, so this takes
// two of the three round trips of a one-query read.
//
// Used by one thread at a time (PostgresDatabase hands connections out from a pool). Every SQL
// text given here is a constant of our own; values only ever travel as bound parameters
// (PostgresStatement). Failures throw StorageError; the SQLSTATE of the last failure stays
// readable so the transaction loop can tell a serialization failure from a duplicate key.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "backend/storage/StorageStatus.h"

struct pg_conn;
struct pg_result;

namespace Backend::Storage {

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
    // ROLLBACK when a transaction is open; never throws.
    void RollbackQuietly() noexcept;

    // Starts a transaction with `beginSql` (a literal), sent with the first statement.
    void BeginTransaction(const char* beginSql);
    // Ends the transaction: the command tag of COMMIT ("COMMIT", or "ROLLBACK" when an earlier
    // error had aborted it); "COMMIT" when nothing was sent.
    std::string CommitTransaction();
    // Ends a read-only transaction without waiting for the answer (nothing can be lost by it).
    void CommitReadOnlyTransaction();
    void RollbackTransaction();
    // BEGIN has not gone out yet: no statement of this transaction reached the server.
    bool BeginPending() const { return pendingBegin != nullptr; }
    // An earlier statement failed and the server now ignores everything up to the rollback.
    bool InFailedTransaction() const;

    // Runs the prepared form of `sql` (a literal) with text/binary parameters, sending a
    // pending BEGIN in the same round trip. The caller owns the result; a failed one is passed
    // to Fail by the caller.
    pg_result* RunPrepared(const char* sql, int count, const char* const* values, const int* lengths,
                           const int* formats);
    // The socket is gone or the server ended the session: the connection must be discarded.
    bool Broken() const;

    // The server-side name of `sql`, preparing it on first use. `sql` must be a string literal:
    // statements are cached by its address.
    const std::string& Prepared(const char* sql);
    pg_conn* Handle() const { return conn; }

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
    // BEGIN and COMMIT of a transaction that ran no statement, in one round trip.
    std::string RunEmptyTransaction();
    // Reads the answer of a COMMIT sent without waiting.
    void CollectDeferred() noexcept;
    pg_result* RunWithBegin(const std::string& name, int count, const char* const* values, const int* lengths,
                            const int* formats);

    pg_conn* conn = nullptr;
    const char* pendingBegin = nullptr;
    bool commitInFlight = false;
    std::unordered_map<const char*, std::string> statements;
    std::string lastSqlState;
};

}  // namespace Backend::Storage
