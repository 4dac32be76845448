// UserDataStore: each player's key/value records in three classes (data, read-only, internal),
// with one version counter per player and class.
//
// Used only inside Database::Transact; the core writes the records and the new version of one
// update in the same transaction. Failures throw StorageError.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "backend/storage/StorageTypes.h"
#include "engine/core/DateTime.h"

namespace Backend::Storage {

struct UserDataEntry {
    std::string Key;
    std::string Value;
    UserDataPermission Permission = UserDataPermission::Private;
    Utility::DateTime LastUpdated;
};

class UserDataStore {
public:
    virtual ~UserDataStore() = default;

    // Ordered by key.
    virtual std::vector<UserDataEntry> GetUserData(std::string_view playFabId, UserDataClass dataClass,
                                                   const KeyFilter& keys) = 0;
    // 0 when the player never wrote this class.
    virtual uint32_t GetUserDataVersion(std::string_view playFabId, UserDataClass dataClass) = 0;
    // Inserts or replaces the entry with the same key.
    virtual void PutUserData(std::string_view playFabId, UserDataClass dataClass, const UserDataEntry& entry) = 0;
    // True when an entry was removed.
    virtual bool DeleteUserData(std::string_view playFabId, UserDataClass dataClass, std::string_view key) = 0;
    virtual void SetUserDataVersion(std::string_view playFabId, UserDataClass dataClass, uint32_t version) = 0;
};

}  // namespace Backend::Storage
