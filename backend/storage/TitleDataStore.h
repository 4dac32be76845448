// TitleDataStore: the title's key/value documents, public (Client readable) and internal.
//
// Used only inside Database::Transact. Each scope has a revision number that grows whenever a
// value of that scope actually changes, so readers can cache derived values (the title-data
// hash) and revalidate them with one cheap read. Failures throw StorageError.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "backend/storage/StorageTypes.h"

namespace Backend::Storage {

class TitleDataStore {
public:
    virtual ~TitleDataStore() = default;

    virtual std::map<std::string, std::string> GetTitleData(TitleDataScope scope, const KeyFilter& keys) = 0;
    // nullopt deletes the key. Returns true when the stored data changed (and the revision grew).
    virtual bool SetTitleData(TitleDataScope scope, std::string_view key, const std::optional<std::string>& value) = 0;
    // 0 for a scope that was never written.
    virtual int64_t GetTitleDataRevision(TitleDataScope scope) = 0;
};

}  // namespace Backend::Storage
