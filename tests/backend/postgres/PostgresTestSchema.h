// PostgresTestSchema: a fresh, empty schema on the test server named by UMBRAK_TEST_POSTGRES_URL,
// dropped with everything in it when the object goes away. One per test, so test processes
// running in parallel never see each other's rows.
//
// Without the variable, Available() is false and tests skip (scripts/with-postgres sets it).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "backend/storage/Database.h"

namespace Backend::Testing {

class PostgresTestSchema {
public:
    // The server URL from the environment; nullopt when tests should skip.
    static std::optional<std::string> ServerUrl();
    static bool Available() { return ServerUrl().has_value(); }

    // Creates the schema. Precondition: Available(). On failure Ready() is false and Error() says why.
    PostgresTestSchema();
    ~PostgresTestSchema();
    PostgresTestSchema(const PostgresTestSchema&) = delete;
    PostgresTestSchema& operator=(const PostgresTestSchema&) = delete;

    bool Ready() const { return error.empty(); }
    const std::string& Error() const { return error; }
    const std::string& Name() const { return name; }
    // The server URL with this schema selected, as umbrak-server takes it in --db.
    std::string Url(const std::string& extraParameters = "") const;

    // Runs SQL outside our storage layer (to inspect or damage state); empty on success, else the error.
    std::string ExecuteAsAdmin(const std::string& sql) const;
    // The first column of the first row of a query in this schema ("" when none; the error text on failure).
    std::string QueryAsAdmin(const std::string& sql) const;

private:
    std::string server;
    std::string name;
    std::string error;
};

// A fresh, migrated PostgreSQL database in its own schema, which lives as long as the database;
// nullptr when no test server is configured or it cannot be opened (then `error` says why).
std::unique_ptr<Storage::Database> OpenPostgresTestDatabase(std::string* error = nullptr);

}  // namespace Backend::Testing
