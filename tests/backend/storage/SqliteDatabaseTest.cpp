// What the SQLite implementation adds beyond the storage contract: the file's settings, errors
// that name the file, and two handles on one file (a server and an import) sharing it safely.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <thread>

#include "backend/storage/Transaction.h"
#include "backend/storage/UserDataStore.h"
#include "backend/storage/sqlite/SqliteDatabase.h"
#include "tests/backend/TestDirectory.h"

namespace Backend::Testing {
namespace {

using namespace Backend::Storage;

std::unique_ptr<SqliteDatabase> OpenMigrated(const std::string& path) {
    SqliteOptions options;
    options.Path = path;
    std::unique_ptr<SqliteDatabase> db;
    EXPECT_TRUE(SqliteDatabase::Open(options, db).Ok());
    EXPECT_TRUE(db && db->Migrate().Ok());
    return db;
}

std::string Pragma(const std::string& path, const char* sql) {
    sqlite3* handle = nullptr;
    sqlite3_open(path.c_str(), &handle);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(handle, sql, -1, &statement, nullptr);
    std::string value;
    if (sqlite3_step(statement) == SQLITE_ROW) value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    sqlite3_close(handle);
    return value;
}

TEST(SqliteDatabaseTest, TheFileIsInWalModeWithEveryMigrationRecorded) {
    TestDirectory dir;
    auto db = OpenMigrated(dir.File("a.db"));
    // WAL mode is stored in the file itself, so a fresh connection reports it too. A setting that
    // belongs to one connection could not be checked this way.
    EXPECT_EQ(Pragma(dir.File("a.db"), "PRAGMA journal_mode"), "wal");
    EXPECT_EQ(Pragma(dir.File("a.db"), "SELECT COUNT(*) FROM schema_migrations"),
              std::to_string(SqliteDatabase::Migrations().size()));
    EXPECT_EQ(db->Describe(), "sqlite:" + dir.File("a.db"));
    // Starting from 0 with a strict comparison requires versions to be positive, ascending and
    // free of duplicates.
    int previous = 0;
    for (const Migration& m : SqliteDatabase::Migrations()) {
        EXPECT_GT(m.Version, previous) << m.Name;
        previous = m.Version;
    }
}

TEST(SqliteDatabaseTest, AnUnopenableFileIsNamedInTheError) {
    SqliteOptions options;
    options.Path = "/nonexistent-dir/x.db";
    std::unique_ptr<SqliteDatabase> db;
    StorageStatus status = SqliteDatabase::Open(options, db);
    EXPECT_FALSE(status.Ok());
    EXPECT_EQ(status.Kind(), StorageErrorKind::Unavailable);
    EXPECT_NE(status.Message().find("/nonexistent-dir/x.db"), std::string::npos) << status.Message();
    EXPECT_FALSE(db);
}

TEST(SqliteDatabaseTest, ANestedTransactionIsRefusedInsteadOfDeadlocking) {
    TestDirectory dir;
    auto db = OpenMigrated(dir.File("a.db"));
    StorageStatus inner = StorageStatus::Success();
    StorageStatus outer = db->Transact(TransactionMode::ReadWrite, [&](Transaction&) {
        // The inner call runs on the same thread and handle while the outer transaction is still
        // open. It must return an error at once, and the outer one must still commit.
        inner = db->Transact(TransactionMode::ReadWrite, [](Transaction&) { return TransactionEnd::Commit; });
        return TransactionEnd::Commit;
    });
    EXPECT_TRUE(outer.Ok());
    EXPECT_FALSE(inner.Ok());
    EXPECT_EQ(inner.Kind(), StorageErrorKind::Internal);
}

TEST(SqliteDatabaseTest, TwoHandlesOnOneFileLoseNoUpdate) {
    TestDirectory dir;
    auto first = OpenMigrated(dir.File("shared.db"));
    auto second = OpenMigrated(dir.File("shared.db"));
    constexpr int increments = 40;
    std::atomic<int> failures{0};
    auto work = [&](SqliteDatabase& db) {
        for (int i = 0; i < increments; ++i) {
            StorageStatus status = db.Transact(TransactionMode::ReadWrite, [](Transaction& tx) {
                // Read and write share one transaction. If two threads could both read 5, both
                // would write 6 and one increment would be lost.
                uint32_t v = tx.UserData().GetUserDataVersion("P", UserDataClass::Data);
                tx.UserData().SetUserDataVersion("P", UserDataClass::Data, v + 1);
                return TransactionEnd::Commit;
            });
            if (!status.Ok()) ++failures;
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t) {
        // Three threads share each handle, so the case covers contention inside one handle as well
        // as between the two.
        threads.emplace_back(work, std::ref(*first));
        threads.emplace_back(work, std::ref(*second));
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(failures.load(), 0);
    uint32_t version = 0;
    first->Transact(TransactionMode::ReadOnly, [&](Transaction& tx) {
        version = tx.UserData().GetUserDataVersion("P", UserDataClass::Data);
        return TransactionEnd::Commit;
    });
    // Two handles with three threads each make 6 workers, so 6 * 40 = 240 increments.
    EXPECT_EQ(version, 6u * increments);
}

}  // namespace
}  // namespace Backend::Testing
