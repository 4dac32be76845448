#include "backend/storage/postgres/PostgresConnection.h"

#include <libpq-fe.h>

#include <memory>

namespace Backend::Storage {

namespace {

struct ResultDeleter {
    void operator()(PGresult* r) const { PQclear(r); }
};
using ResultPtr = std::unique_ptr<PGresult, ResultDeleter>;

// Server notices ("… already exists, skipping") are informational; keep them off stderr.
void IgnoreNotice(void*, const char*) {}

std::string TrimmedMessage(const char* text) {
    std::string message = text ? text : "";
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
    return message;
}

}  // namespace

StorageErrorKind PostgresConnection::KindOf(std::string_view state) {
    // serialization_failure, deadlock_detected, unique_violation (a concurrent insert of the
    // same key can surface as either), exclusion_violation.
    if (state == "40001" || state == "40P01" || state == "23505" || state == "23P01") return StorageErrorKind::Conflict;
    // Class 08 connection exceptions, 53 insufficient resources (too many connections),
    // 57P01–57P03 server shutting down or starting.
    if (state.substr(0, 2) == "08" || state.substr(0, 2) == "53" || state == "57P01" || state == "57P02" ||
        state == "57P03")
        return StorageErrorKind::Unavailable;
    // undefined_table, undefined_column: the schema is not the one this program expects.
    if (state == "42P01" || state == "42703") return StorageErrorKind::SchemaMismatch;
    return StorageErrorKind::Internal;
}

PostgresConnection::PostgresConnection(const std::string& connectionUrl, const std::string& schema) {
    // expand_dbname: the URL is read as a whole conninfo; the later keywords override it.
    const char* keywords[] = {"dbname", "client_encoding", "fallback_application_name", nullptr};
    const char* values[] = {connectionUrl.c_str(), "UTF8", "umbrak-server", nullptr};
    conn = PQconnectdbParams(keywords, values, 1);
    if (!conn || PQstatus(conn) != CONNECTION_OK) {
        std::string message = "cannot connect to PostgreSQL: " +
                              (conn ? TrimmedMessage(PQerrorMessage(conn)) : std::string("out of memory"));
        PQfinish(conn);
        conn = nullptr;
        throw StorageError(StorageErrorKind::Unavailable, message);
    }
    PQsetNoticeProcessor(conn, IgnoreNotice, nullptr);
    if (!schema.empty()) {
        try {
            Execute("SET search_path TO " + QuoteIdentifier(schema));
        } catch (...) {
            PQfinish(conn);
            conn = nullptr;
            throw;
        }
    }
}

PostgresConnection::~PostgresConnection() { PQfinish(conn); }

std::string PostgresConnection::QuoteIdentifier(const std::string& name) {
    char* quoted = PQescapeIdentifier(conn, name.data(), name.size());
    if (!quoted) throw StorageError(StorageErrorKind::Internal, "PostgreSQL identifier: " + TrimmedMessage(PQerrorMessage(conn)));
    std::string result = quoted;
    PQfreemem(quoted);
    return result;
}

bool PostgresConnection::Broken() const { return !conn || PQstatus(conn) != CONNECTION_OK; }

void PostgresConnection::Fail(const pg_result* result, const char* what) {
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    lastSqlState = state ? state : "";
    std::string detail = result ? TrimmedMessage(PQresultErrorMessage(result)) : "";
    if (detail.empty()) detail = TrimmedMessage(PQerrorMessage(conn));
    StorageErrorKind kind = lastSqlState.empty() ? StorageErrorKind::Internal : KindOf(lastSqlState);
    if (Broken()) kind = StorageErrorKind::Unavailable;
    throw StorageError(kind, std::string("PostgreSQL ") + what + ": " + detail);
}

std::string PostgresConnection::Execute(const char* sql) {
    CollectDeferred();
    if (pendingBegin) {
        const char* begin = pendingBegin;
        pendingBegin = nullptr;
        Execute(begin);
    }
    ResultPtr result(PQexec(conn, sql));
    ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) Fail(result.get(), "statement");
    return PQcmdStatus(result.get());
}

void PostgresConnection::RollbackQuietly() noexcept {
    pendingBegin = nullptr;
    CollectDeferred();
    if (!conn || Broken()) return;
    if (PQtransactionStatus(conn) == PQTRANS_IDLE) return;
    PQclear(PQexec(conn, "ROLLBACK"));
}

void PostgresConnection::BeginTransaction(const char* beginSql) { pendingBegin = beginSql; }

std::string PostgresConnection::CommitTransaction() {
    if (pendingBegin) return RunEmptyTransaction();
    return Execute("COMMIT");
}

void PostgresConnection::CommitReadOnlyTransaction() {
    if (pendingBegin) {
        RunEmptyTransaction();
        return;
    }
    CollectDeferred();
    if (PQsendQuery(conn, "COMMIT") != 1) Fail(nullptr, "COMMIT");
    commitInFlight = true;
}

std::string PostgresConnection::RunEmptyTransaction() {
    // Still one round trip: an empty transaction is how callers (the health check) ask whether
    // the database answers.
    std::string sql = std::string(pendingBegin) + "; COMMIT";
    pendingBegin = nullptr;
    return Execute(sql);
}

void PostgresConnection::RollbackTransaction() {
    if (pendingBegin) {
        pendingBegin = nullptr;
        return;
    }
    Execute("ROLLBACK");
}

bool PostgresConnection::InFailedTransaction() const {
    return conn && PQtransactionStatus(conn) == PQTRANS_INERROR;
}

void PostgresConnection::CollectDeferred() noexcept {
    if (!commitInFlight) return;
    commitInFlight = false;
    // A read-only COMMIT has nothing to lose; a lost connection shows on the next command.
    while (PGresult* result = PQgetResult(conn)) PQclear(result);
}

PGresult* PostgresConnection::RunPrepared(const char* sql, int count, const char* const* values, const int* lengths,
                                          const int* formats) {
    CollectDeferred();
    const std::string& name = Prepared(sql);  // statements are per session: preparing needs no transaction
    if (pendingBegin) return RunWithBegin(name, count, values, lengths, formats);
    return PQexecPrepared(conn, name.c_str(), count, values, lengths, formats, 0);
}

PGresult* PostgresConnection::RunWithBegin(const std::string& name, int count, const char* const* values,
                                           const int* lengths, const int* formats) {
    const char* begin = pendingBegin;
    pendingBegin = nullptr;
    if (PQenterPipelineMode(conn) != 1) {
        Execute(begin);
        return PQexecPrepared(conn, name.c_str(), count, values, lengths, formats, 0);
    }
    bool sent = PQsendQueryParams(conn, begin, 0, nullptr, nullptr, nullptr, nullptr, 0) == 1 &&
                PQsendQueryPrepared(conn, name.c_str(), count, values, lengths, formats, 0) == 1 &&
                PQpipelineSync(conn) == 1;
    // Each query's result is followed by a null; the sync point ends the pipeline. After a
    // failure the later query answers PGRES_PIPELINE_ABORTED.
    ResultPtr beginResult;
    ResultPtr statementResult;
    int ended = 0;
    while (sent) {
        PGresult* r = PQgetResult(conn);
        if (!r) {
            if (Broken()) break;
            ++ended;
            continue;
        }
        ExecStatusType status = PQresultStatus(r);
        if (status == PGRES_PIPELINE_SYNC) {
            PQclear(r);
            break;
        }
        if (ended == 0 && !beginResult) beginResult.reset(r);
        else if (ended == 1 && !statementResult) statementResult.reset(r);
        else PQclear(r);
        if (Broken()) break;
    }
    PQexitPipelineMode(conn);
    if (!sent || !beginResult || PQresultStatus(beginResult.get()) != PGRES_COMMAND_OK)
        Fail(beginResult.get(), "BEGIN");
    return statementResult.release();
}

const std::string& PostgresConnection::Prepared(const char* sql) {
    CollectDeferred();
    auto it = statements.find(sql);
    if (it != statements.end()) return it->second;
    std::string name = "umbrak_" + std::to_string(statements.size() + 1);
    ResultPtr result(PQprepare(conn, name.c_str(), sql, 0, nullptr));
    if (!result || PQresultStatus(result.get()) != PGRES_COMMAND_OK) Fail(result.get(), "prepare");
    return statements.emplace(sql, std::move(name)).first->second;
}

}  // namespace Backend::Storage
