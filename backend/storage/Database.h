// Database: the one storage interface of the backend (SQLite and PostgreSQL implement it).
//
// Thread-safe: any number of threads may call Transact at once. Each call runs `work` inside one
// transaction that is serializable: its reads and writes behave as if the transactions had run
// one after another, so a read-check-write in `work` (a lease claim, a balance check) is safe.
// When the database reports a conflict with a concurrent transaction, Transact rolls back and
// runs `work` again (a bounded number of times), so `work` must have no effect outside the
// transaction except on state it resets at its start.
//
// `work` returns Commit or Rollback; a StorageError thrown by a store rolls back and becomes the
// returned status. Any other exception thrown by `work` also rolls back and is rethrown.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "backend/storage/StorageStatus.h"

namespace Backend::Storage {

class Transaction;

enum class TransactionMode { ReadOnly, ReadWrite };
enum class TransactionEnd { Commit, Rollback };

using TransactionWork = std::function<TransactionEnd(Transaction&)>;

struct MigrationInfo {
    int Version = 0;
    std::string Name;
};

class Database {
public:
    virtual ~Database() = default;

    virtual StorageStatus Transact(TransactionMode mode, const TransactionWork& work) = 0;

    // Applies, in ascending version order, every known migration not yet recorded as applied.
    virtual StorageStatus Migrate() = 0;
    // Known migrations not yet applied (empty when the schema is current).
    virtual StorageStatus PendingMigrations(std::vector<MigrationInfo>& pending) = 0;

    // "sqlite:/path/file.db" or the URL without its password; for logs and messages.
    virtual std::string Describe() const = 0;
};

}  // namespace Backend::Storage
