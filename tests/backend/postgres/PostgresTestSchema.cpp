/*
 * Creates a uniquely named schema through short admin connections, hands out a URL that selects
 * it, and drops it with CASCADE on destruction. Admin SQL goes through RunAdmin, which connects,
 * runs one string and disconnects; an empty return value means success. The constructor stores
 * that value as the schema's error, so an empty error is what makes it ready.
 * OpenPostgresTestDatabase returns one object that holds both a schema and the migrated database
 * opened on its URL.
 */
#include "tests/backend/postgres/PostgresTestSchema.h"

#include <libpq-fe.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <random>

#include "backend/storage/postgres/PostgresDatabase.h"

namespace Backend::Testing {

namespace {

// libpq prints notices to stderr by default, and DROP SCHEMA ... CASCADE sends one about the
// objects it takes along.
void IgnoreNotice(void*, const char*) {}

std::string RunAdmin(const std::string& server, const std::string& sql, std::string* firstValue = nullptr) {
    PGconn* conn = PQconnectdb(server.c_str());
    std::string error;
    if (PQstatus(conn) != CONNECTION_OK) {
        error = PQerrorMessage(conn);
    } else {
        PQsetNoticeProcessor(conn, IgnoreNotice, nullptr);
        // With several statements in the string, PQexec returns the last result, so after "SET
        // search_path ...; SELECT ..." the value comes from the SELECT.
        PGresult* result = PQexec(conn, sql.c_str());
        ExecStatusType status = PQresultStatus(result);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) error = PQresultErrorMessage(result);
        // Without a row the caller's string stays as it was; a NULL reads as an empty string.
        if (firstValue && status == PGRES_TUPLES_OK && PQntuples(result) > 0) *firstValue = PQgetvalue(result, 0, 0);
        PQclear(result);
    }
    // Needed after a failed connection too. The messages were copied into error before their
    // owners are freed.
    PQfinish(conn);
    return error;
}

// Keeps the schema alive exactly as long as the database.
class OwningPostgresDatabase final : public Storage::Database {
public:
    OwningPostgresDatabase() {
        if (!schema.Ready()) {
            error = schema.Error();
            return;
        }
        Storage::StorageStatus status = Storage::PostgresDatabase::Open(schema.Url(), inner);
        if (status.Ok()) status = inner->Migrate();
        if (!status.Ok()) {
            error = status.Message();
            inner.reset();
        }
    }
    bool Ready() const { return inner != nullptr; }
    const std::string& Error() const { return error; }

    Storage::StorageStatus Transact(Storage::TransactionMode mode, const Storage::TransactionWork& work) override {
        return inner->Transact(mode, work);
    }
    Storage::StorageStatus Migrate() override { return inner->Migrate(); }
    Storage::StorageStatus PendingMigrations(std::vector<Storage::MigrationInfo>& pending) override {
        return inner->PendingMigrations(pending);
    }
    std::string Describe() const override { return inner->Describe(); }

    ~OwningPostgresDatabase() override { inner.reset(); }  // close connections before the schema goes

private:
    // Declared before inner, so it is built first and its URL exists when the database is opened.
    PostgresTestSchema schema;
    std::unique_ptr<Storage::PostgresDatabase> inner;
    std::string error;
};

}  // namespace

std::optional<std::string> PostgresTestSchema::ServerUrl() {
    const char* url = std::getenv("UMBRAK_TEST_POSTGRES_URL");
    if (!url || !*url) return std::nullopt;
    return std::string(url);
}

PostgresTestSchema::PostgresTestSchema() {
    static std::atomic<int> counter{0};
    std::random_device random;
    server = ServerUrl().value_or("");
    // The process id separates parallel processes and the counter separates schemas within one, as
    // in test_4242_0_51873.
    name = "test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++) + "_" + std::to_string(random() % 100000);
    if (server.empty()) {
        error = "UMBRAK_TEST_POSTGRES_URL is not set";
        return;
    }
    error = RunAdmin(server, "CREATE SCHEMA " + name);
}

PostgresTestSchema::~PostgresTestSchema() {
    if (Ready()) RunAdmin(server, "DROP SCHEMA IF EXISTS " + name + " CASCADE");
}

std::string PostgresTestSchema::Url(const std::string& extraParameters) const {
    // A server URL that already has a query, such as one ending in ?a=b, gets &schema=... instead
    // of ?schema=....
    std::string url = server + (server.find('?') == std::string::npos ? "?" : "&") + "schema=" + name;
    if (!extraParameters.empty()) url += "&" + extraParameters;
    return url;
}

std::string PostgresTestSchema::ExecuteAsAdmin(const std::string& sql) const {
    // The search path lasts only as long as its connection, so it must be set in the same string
    // as the SQL.
    return RunAdmin(server, "SET search_path TO " + name + "; " + sql);
}

std::string PostgresTestSchema::QueryAsAdmin(const std::string& sql) const {
    std::string value;
    std::string error = RunAdmin(server, "SET search_path TO " + name + "; " + sql, &value);
    return error.empty() ? value : error;
}

std::unique_ptr<Storage::Database> OpenPostgresTestDatabase(std::string* error) {
    if (!PostgresTestSchema::Available()) return nullptr;
    auto db = std::make_unique<OwningPostgresDatabase>();
    if (!db->Ready()) {
        if (error) *error = db->Error();
        return nullptr;
    }
    return db;
}

}  // namespace Backend::Testing
