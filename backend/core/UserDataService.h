// UserDataService: players' key/value records (data, read-only and internal classes).
//
// One update is one transaction: every write and removal of the call and the class's new
// DataVersion (the old one + 1) commit together or not at all. A player reads all of their own
// records and only the Public records of others; the server (empty caller) reads everything.
// Limits come from BackendSettings. Thread-safe.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/core/Result.h"
#include "backend/storage/UserDataStore.h"

namespace Backend {

namespace Storage {
class Database;
}
class Clock;
struct BackendSettings;

struct UserDataUpdate {
    std::map<std::string, std::optional<std::string>> Data;  // nullopt value: remove the key
    std::vector<std::string> KeysToRemove;
    std::optional<Storage::UserDataPermission> Permission;   // for every key written; default Private
};

struct UserDataView {
    std::vector<Storage::UserDataEntry> Entries;
    uint32_t DataVersion = 0;
};

class UserDataService {
public:
    UserDataService(Storage::Database& database, const Clock& clock, const BackendSettings& settings);

    // `callerPlayFabId` empty: a trusted server read. `ifChangedFromVersion`: entries come back
    // only when the stored version is newer.
    Result<UserDataView> Get(std::string_view callerPlayFabId, std::string_view playFabId,
                             Storage::UserDataClass dataClass, const Storage::KeyFilter& keys,
                             std::optional<uint32_t> ifChangedFromVersion) const;
    // Returns the new DataVersion.
    Result<uint32_t> Update(std::string_view playFabId, Storage::UserDataClass dataClass,
                            const UserDataUpdate& update) const;

private:
    Storage::Database& database;
    const Clock& clock;
    const BackendSettings& settings;
};

}  // namespace Backend
