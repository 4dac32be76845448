// TestStorage: the database a backend test fixture opens — a SQLite file in the test's own
// directory, or, when UMBRAK_TEST_STORAGE=postgres (the "…_on_postgres" ctest cases), a fresh
// PostgreSQL schema on UMBRAK_TEST_POSTGRES_URL kept for the fixture's lifetime, so that a
// reopen finds the same data. One per fixture; the thread that runs the test.
#pragma once

#include <memory>
#include <string>

#include "tests/backend/postgres/PostgresTestSchema.h"

namespace Backend::Testing {

class TestStorage {
public:
    static bool WantsPostgres();

    // The URL to open. Empty when it cannot be had: `skip` tells whether the test should skip
    // (no PostgreSQL server configured) or fail, and `problem` says why.
    std::string Url(const std::string& sqliteFile, std::string& problem, bool& skip);

private:
    std::unique_ptr<PostgresTestSchema> schema;
};

}  // namespace Backend::Testing
