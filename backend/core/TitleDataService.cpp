/*
 * Stores title documents by key and computes a digest over the public ones. Set wraps SetIn in its
 * own transaction, while callers that already have one use SetIn directly, so both paths apply the
 * same key rules. The digest is kept with the storage revision it was computed from, and a mutex
 * guards that pair.
 */
#include "backend/core/TitleDataService.h"

#include "backend/core/Crypto.h"
#include "backend/core/InTransaction.h"
#include "backend/core/TextRules.h"
#include "backend/storage/TitleDataStore.h"
#include "backend/storage/Transaction.h"

namespace Backend {

using Storage::TitleDataScope;
using Storage::Transaction;
using Storage::TransactionMode;

TitleDataService::TitleDataService(Storage::Database& database) : database(database) {}

Result<std::string> TitleDataService::NormalizeKey(std::string_view key, const char* field) {
    // Trimming comes first, so " !x" is refused just like "!x" and a key of blanks counts as
    // empty.
    std::string_view trimmed = TextRules::Trim(key);
    if (trimmed.empty()) return CoreError::InvalidField(field, "Key must not be empty");
    if (trimmed.front() == '!') return CoreError::InvalidField(field, "Key must not start with '!'");
    return std::string(trimmed);
}

// The filter goes to the store as given; unlike in SetIn, its keys are not normalised here.
Result<std::map<std::string, std::string>> TitleDataService::Get(TitleDataScope scope,
                                                                 const Storage::KeyFilter& keys) const {
    using Data = std::map<std::string, std::string>;
    return InTransaction<Data>(database, TransactionMode::ReadOnly, [&](Transaction& tx) -> Result<Data> {
        return tx.TitleData().GetTitleData(scope, keys);
    });
}

Status TitleDataService::Set(TitleDataScope scope, std::string_view key, const std::optional<std::string>& value) const {
    return InTransaction<void>(database, TransactionMode::ReadWrite,
                               [&](Transaction& tx) { return SetIn(tx, scope, key, value); });
}

Status TitleDataService::SetIn(Transaction& tx, TitleDataScope scope, std::string_view key,
                               const std::optional<std::string>& value) {
    Result<std::string> normalized = NormalizeKey(key, "Key");
    if (!normalized) return normalized.Error();
    tx.TitleData().SetTitleData(scope, normalized.Value(), value);
    return Status::Success();
}

Result<std::string> TitleDataService::CurrentHash() const {
    struct Snapshot {
        int64_t Revision = 0;
        std::string Hash;
    };
    // Revision and documents are read in one transaction so that the digest is paired with the
    // revision it belongs to.
    Result<Snapshot> snapshot =
        InTransaction<Snapshot>(database, TransactionMode::ReadOnly, [&](Transaction& tx) -> Result<Snapshot> {
            Snapshot s;
            s.Revision = tx.TitleData().GetTitleDataRevision(TitleDataScope::Public);
            {
                // Held only for the comparison, not while reading and hashing; two threads that
                // miss together may both compute the digest.
                std::lock_guard lock(cacheMutex);
                if (s.Revision == cachedRevision) {
                    s.Hash = cachedHash;
                    return s;
                }
            }
            // Length-prefixed pairs in key order: a value can never be mistaken for a key.
            std::string canonical;
            // Key "ab" with value "c" adds "2:ab1:c".
            for (const auto& [k, v] : tx.TitleData().GetTitleData(TitleDataScope::Public, std::nullopt)) {
                canonical += std::to_string(k.size()) + ":" + k + std::to_string(v.size()) + ":" + v;
            }
            s.Hash = Crypto::Digest(canonical);
            return s;
        });
    if (!snapshot) return snapshot.Error();
    std::lock_guard lock(cacheMutex);
    // A slower thread may arrive with revision 7 after another has cached 8. Comparing with >
    // keeps the newer entry, and the slower caller still gets the digest of its own snapshot.
    if (snapshot.Value().Revision > cachedRevision) {
        cachedRevision = snapshot.Value().Revision;
        cachedHash = snapshot.Value().Hash;
    }
    return snapshot.Value().Hash;
}

}  // namespace Backend
