/*
 * Chooses a fixture's database URL: SQLite unless UMBRAK_TEST_STORAGE is exactly "postgres". The
 * PostgreSQL schema is created on the first call that needs it, and later calls reuse it.
 */
#include "tests/backend/postgres/TestStorage.h"

#include <cstdlib>
#include <string_view>

namespace Backend::Testing {

bool TestStorage::WantsPostgres() {
    const char* storage = std::getenv("UMBRAK_TEST_STORAGE");
    return storage && std::string_view(storage) == "postgres";
}

std::string TestStorage::Url(const std::string& sqliteFile, std::string& problem, bool& skip) {
    skip = false;
    if (!WantsPostgres()) return "sqlite:" + sqliteFile;
    if (!PostgresTestSchema::Available()) {
        skip = true;
        problem = "UMBRAK_TEST_STORAGE=postgres without UMBRAK_TEST_POSTGRES_URL (scripts/with-postgres sets it)";
        return "";
    }
    if (!schema) schema = std::make_unique<PostgresTestSchema>();
    // skip stays false here: a configured server that fails is a test failure.
    if (!schema->Ready()) {
        problem = "test PostgreSQL schema: " + schema->Error();
        return "";
    }
    return schema->Url();
}

}  // namespace Backend::Testing
