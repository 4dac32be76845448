// Registers PostgreSQL with the storage contract suite: each database is a fresh schema on the
// server named by UMBRAK_TEST_POSTGRES_URL (scripts/with-postgres); without it the cases skip.
// A configured server that cannot be used fails the case instead of skipping it.
#include <gtest/gtest.h>

#include "tests/backend/postgres/PostgresTestSchema.h"
#include "tests/backend/storage/StorageContract.h"

namespace Backend::Testing {
namespace {

const StorageFactoryRegistration postgres{"postgres", []() -> std::unique_ptr<Storage::Database> {
                                              std::string error;
                                              auto db = OpenPostgresTestDatabase(&error);
                                              if (!db && PostgresTestSchema::Available())
                                                  ADD_FAILURE() << "test PostgreSQL database: " << error;
                                              return db;
                                          }};

}  // namespace
}  // namespace Backend::Testing
