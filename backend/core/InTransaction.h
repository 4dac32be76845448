// InTransaction: runs core work in one storage transaction and returns its Result.
//
// The work returns Result<T>; an error result rolls the transaction back. Storage failures
// become CoreErrors (ServiceUnavailable for retryable ones, ConcurrentEditError when retries
// were exhausted, InternalServerError otherwise). The work may run more than once (see
// Storage::Database), so it must start from a clean state each time.
#pragma once

#include <optional>
#include <utility>

#include "backend/core/Result.h"
#include "backend/storage/Database.h"

namespace Backend {

CoreError StorageFailureToError(const Storage::StorageStatus& status);

template <typename T, typename Work>
Result<T> InTransaction(Storage::Database& database, Storage::TransactionMode mode, Work&& work) {
    std::optional<Result<T>> outcome;
    Storage::StorageStatus status = database.Transact(mode, [&](Storage::Transaction& tx) {
        outcome.reset();
        outcome.emplace(work(tx));
        return outcome->Ok() ? Storage::TransactionEnd::Commit : Storage::TransactionEnd::Rollback;
    });
    if (!status.Ok()) return StorageFailureToError(status);
    return std::move(*outcome);
}

}  // namespace Backend
