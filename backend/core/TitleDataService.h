// TitleDataService: the title's documents (public and internal) and the fingerprint of the
// public ones.
//
// Keys are trimmed of surrounding whitespace, must be non-empty and may not start with '!'.
// The fingerprint (CurrentHash) is a digest of every public key and value, so it changes
// exactly when the public title data changes; it is cached per storage revision. Thread-safe.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "backend/core/Result.h"
#include "backend/storage/StorageTypes.h"

namespace Backend {

namespace Storage {
class Database;
class Transaction;
}  // namespace Storage

class TitleDataService {
public:
    explicit TitleDataService(Storage::Database& database);

    Result<std::map<std::string, std::string>> Get(Storage::TitleDataScope scope, const Storage::KeyFilter& keys) const;
    // nullopt deletes the key.
    Status Set(Storage::TitleDataScope scope, std::string_view key, const std::optional<std::string>& value) const;
    // The same within a caller's transaction (content import writes everything in one).
    static Status SetIn(Storage::Transaction& tx, Storage::TitleDataScope scope, std::string_view key,
                        const std::optional<std::string>& value);
    // Lower-case hex digest of the public title data.
    Result<std::string> CurrentHash() const;

    // A key as stored (trimmed), or InvalidParams naming `field`.
    static Result<std::string> NormalizeKey(std::string_view key, const char* field);

private:
    Storage::Database& database;
    mutable std::mutex cacheMutex;
    mutable int64_t cachedRevision = -1;
    mutable std::string cachedHash;
};

}  // namespace Backend
