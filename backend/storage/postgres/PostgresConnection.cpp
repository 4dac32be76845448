#include "backend/storage/postgres/PostgresConnection.h"

#include <libpq-fe.h>
#include <poll.h>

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
    // Every query here has an index to use; tell the planner to use it, so that the plans of a
    // young deployment's tiny tables (where it would scan them whole) are the plans of large
    // ones. A PostgreSQL-compatible database without this setting answers with an error, which
    // changes nothing.
    PQclear(PQexec(conn, "SET enable_seqscan = off"));
    // The planner prices a table it must still scan whole (a one-row table without a useful
    // index) at its "disabled" cost, high enough to trigger JIT compilation: about 100 ms for a
    // query that runs in microseconds. Short queries never gain from JIT.
    PQclear(PQexec(conn, "SET jit = off"));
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

bool PostgresConnection::UsableAfterIdle() {
    CollectDeferred();
    if (Broken()) return false;
    // An idle session has nothing to say; readable means the server's farewell or end of file.
    pollfd socket{PQsocket(conn), POLLIN, 0};
    if (poll(&socket, 1, 0) > 0 && PQconsumeInput(conn) != 1) return false;
    return !Broken();
}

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
    SendPending();
    ResultPtr result(PQexec(conn, sql));
    ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) Fail(result.get(), "statement");
    return PQcmdStatus(result.get());
}

void PostgresConnection::RollbackQuietly() noexcept {
    pendingBegin = nullptr;
    queued.clear();
    CollectDeferred();
    if (!conn || Broken()) return;
    if (PQtransactionStatus(conn) == PQTRANS_IDLE) return;
    PQclear(PQexec(conn, "ROLLBACK"));
}

void PostgresConnection::BeginTransaction(const char* beginSql) {
    pendingBegin = beginSql;
    wrote = false;
}

std::string PostgresConnection::CommitTransaction() {
    if (pendingBegin && queued.empty()) return RunEmptyTransaction();
    if (!pendingBegin && queued.empty()) return Execute("COMMIT");
    ResultPtr result(RunBatch(nullptr, nullptr, true));
    ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK) Fail(result.get(), "COMMIT");
    return PQcmdStatus(result.get());
}

void PostgresConnection::CommitReadOnlyTransaction() {
    if (pendingBegin && queued.empty()) {
        RunEmptyTransaction();
        return;
    }
    SendPending();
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
    queued.clear();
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

void PostgresConnection::SendPending() {
    if (!pendingBegin && queued.empty()) return;
    ResultPtr ignored(RunBatch(nullptr, nullptr, false));
}

PGresult* PostgresConnection::RunPrepared(const char* sql, const PostgresParameters& parameters) {
    CollectDeferred();
    const std::string& name = Prepared(sql);
    if (std::string_view(sql).substr(0, 7) != "SELECT ") wrote = true;
    if (pendingBegin || !queued.empty()) return RunBatch(&name, &parameters, false);
    std::vector<const char*> pointers(parameters.Values.size());
    std::vector<int> lengths(parameters.Values.size());
    for (size_t i = 0; i < pointers.size(); ++i) {
        pointers[i] = parameters.IsNull[i] ? nullptr : parameters.Values[i].data();
        lengths[i] = static_cast<int>(parameters.Values[i].size());
    }
    return PQexecPrepared(conn, name.c_str(), static_cast<int>(pointers.size()), pointers.data(), lengths.data(),
                          parameters.Formats.data(), 0);
}

void PostgresConnection::Queue(const char* sql, PostgresParameters parameters) {
    CollectDeferred();
    const std::string& name = Prepared(sql);
    wrote = true;
    queued.push_back(QueuedStatement{&name, std::move(parameters)});
    // Bounded, so that the answers of a long import never fill the socket buffers both ways.
    constexpr size_t MaxQueued = 64;
    if (queued.size() >= MaxQueued) SendPending();
}

PGresult* PostgresConnection::RunBatch(const std::string* finalName, const PostgresParameters* finalParameters,
                                       bool finalIsCommit) {
    failedBeforeCommit = false;
    const char* begin = pendingBegin;
    pendingBegin = nullptr;
    std::vector<QueuedStatement> batch;
    batch.swap(queued);

    auto sendPrepared = [&](const std::string& name, const PostgresParameters& p) {
        std::vector<const char*> pointers(p.Values.size());
        std::vector<int> lengths(p.Values.size());
        for (size_t i = 0; i < pointers.size(); ++i) {
            pointers[i] = p.IsNull[i] ? nullptr : p.Values[i].data();
            lengths[i] = static_cast<int>(p.Values[i].size());
        }
        return PQsendQueryPrepared(conn, name.c_str(), static_cast<int>(pointers.size()), pointers.data(),
                                   lengths.data(), p.Formats.data(), 0) == 1;
    };

    if (PQenterPipelineMode(conn) != 1) Fail(nullptr, "pipeline");
    int commands = 0;
    bool sent = true;
    if (begin) {
        sent = PQsendQueryParams(conn, begin, 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
        ++commands;
    }
    for (const QueuedStatement& q : batch) {
        if (!sent) break;
        sent = sendPrepared(*q.Name, q.Parameters);
        ++commands;
    }
    bool hasFinal = finalName || finalIsCommit;
    if (sent && hasFinal) {
        sent = finalIsCommit ? PQsendQueryParams(conn, "COMMIT", 0, nullptr, nullptr, nullptr, nullptr, 0) == 1
                             : sendPrepared(*finalName, *finalParameters);
        ++commands;
    }
    if (sent) sent = PQpipelineSync(conn) == 1;

    // Each command's result is followed by a null; after a failure the later commands answer
    // PGRES_PIPELINE_ABORTED; the sync point ends the batch.
    ResultPtr firstFailure;
    ResultPtr finalResult;
    int command = 0;
    int failedCommand = -1;
    bool haveResult = false;
    while (sent) {
        PGresult* r = PQgetResult(conn);
        if (!r) {
            if (Broken()) break;
            ++command;
            haveResult = false;
            continue;
        }
        ExecStatusType status = PQresultStatus(r);
        if (status == PGRES_PIPELINE_SYNC) {
            PQclear(r);
            break;
        }
        bool isFinal = hasFinal && command == commands - 1;
        if (isFinal && !haveResult) {
            finalResult.reset(r);
        } else if (!firstFailure && status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK &&
                   status != PGRES_PIPELINE_ABORTED) {
            firstFailure.reset(r);
            failedCommand = command;
        } else {
            PQclear(r);
        }
        haveResult = true;
        if (Broken()) break;
    }
    PQexitPipelineMode(conn);
    failedBeforeCommit = finalIsCommit && failedCommand >= 0 && failedCommand < commands - 1;
    if (!sent || Broken()) Fail(firstFailure.get(), "pipeline");
    if (firstFailure) Fail(firstFailure.get(), "statement");
    return finalResult.release();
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
