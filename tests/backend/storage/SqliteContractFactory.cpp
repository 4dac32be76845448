// Registers SQLite with the storage contract suite: each database is a new file in its own
// temporary directory, removed when the database is destroyed.
#include <memory>

#include "backend/storage/sqlite/SqliteDatabase.h"
#include "tests/backend/TestDirectory.h"
#include "tests/backend/storage/StorageContract.h"

namespace Backend::Testing {

std::vector<StorageFactory>& StorageFactories() {
    static std::vector<StorageFactory> factories;
    return factories;
}

namespace {

// Keeps the directory alive exactly as long as the database.
class OwningSqliteDatabase final : public Storage::Database {
public:
    OwningSqliteDatabase() {
        Storage::SqliteOptions options;
        options.Path = directory.File("contract.db");
        if (!Storage::SqliteDatabase::Open(options, inner).Ok() || !inner->Migrate().Ok()) inner.reset();
    }
    bool Ready() const { return inner != nullptr; }

    Storage::StorageStatus Transact(Storage::TransactionMode mode, const Storage::TransactionWork& work) override {
        return inner->Transact(mode, work);
    }
    Storage::StorageStatus Migrate() override { return inner->Migrate(); }
    Storage::StorageStatus PendingMigrations(std::vector<Storage::MigrationInfo>& pending) override {
        return inner->PendingMigrations(pending);
    }
    std::string Describe() const override { return inner->Describe(); }

private:
    TestDirectory directory;
    std::unique_ptr<Storage::SqliteDatabase> inner;
};

const StorageFactoryRegistration sqlite{"sqlite", []() -> std::unique_ptr<Storage::Database> {
                                            auto db = std::make_unique<OwningSqliteDatabase>();
                                            if (!db->Ready()) return nullptr;
                                            return db;
                                        }};

}  // namespace

}  // namespace Backend::Testing
