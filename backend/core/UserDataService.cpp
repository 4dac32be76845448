/*
 * Reads and updates players' key/value records, with a version counter per player and data class.
 * Reads filter entries by who is asking and can stop early when the caller's version is current.
 * Updates first reduce the request to separate sets of writes and removals, checking limits and
 * conflicts, and only then open the transaction that applies them and raises the version.
 */
#include "backend/core/UserDataService.h"

#include <set>

#include "backend/core/BackendSettings.h"
#include "backend/core/Clock.h"
#include "backend/core/InTransaction.h"
#include "backend/core/TitleDataService.h"
#include "backend/storage/AccountStore.h"
#include "backend/storage/Transaction.h"
#include "backend/storage/UserDataStore.h"

namespace Backend {

using Storage::Transaction;
using Storage::TransactionMode;
using Storage::UserDataEntry;
using Storage::UserDataPermission;

UserDataService::UserDataService(Storage::Database& database, const Clock& clock, const BackendSettings& settings)
    : database(database), clock(clock), settings(settings) {}

Result<UserDataView> UserDataService::Get(std::string_view callerPlayFabId, std::string_view playFabId,
                                          Storage::UserDataClass dataClass, const Storage::KeyFilter& keys,
                                          std::optional<uint32_t> ifChangedFromVersion) const {
    // An empty caller is the server, so it is not restricted; a player reading their own records
    // is not either.
    bool publicOnly = !callerPlayFabId.empty() && callerPlayFabId != playFabId;
    return InTransaction<UserDataView>(database, TransactionMode::ReadOnly, [&](Transaction& tx) -> Result<UserDataView> {
        // Players reading their own records skip the account lookup.
        if (callerPlayFabId != playFabId && !tx.Accounts().FindAccount(playFabId))
            return CoreError(ErrorKind::AccountNotFound, "User not found");
        UserDataView view;
        view.DataVersion = tx.UserData().GetUserDataVersion(playFabId, dataClass);
        // With version 5 stored, a caller that sends 5 gets the version and no entries, while one
        // that sends 4 gets the entries.
        if (ifChangedFromVersion && view.DataVersion <= *ifChangedFromVersion) return view;
        for (UserDataEntry& entry : tx.UserData().GetUserData(playFabId, dataClass, keys))
            if (!publicOnly || entry.Permission == UserDataPermission::Public) view.Entries.push_back(std::move(entry));
        return view;
    });
}

Result<uint32_t> UserDataService::Update(std::string_view playFabId, Storage::UserDataClass dataClass,
                                         const UserDataUpdate& update) const {
    // Validate everything before touching the database: a refused call changes nothing.
    std::map<std::string, std::optional<std::string>> writes;
    std::set<std::string> removals;
    for (const auto& [rawKey, value] : update.Data) {
        Result<std::string> key = TitleDataService::NormalizeKey(rawKey, "Data");
        if (!key) return key.Error();
        if (key.Value().size() > settings.MaxUserDataKeyLength)
            return CoreError(ErrorKind::KeyLengthExceeded,
                             "Key '" + key.Value().substr(0, 32) + "…' is longer than " +
                                 std::to_string(settings.MaxUserDataKeyLength) + " characters");
        if (value && value->size() > settings.MaxUserDataValueBytes)
            return CoreError(ErrorKind::DataLengthExceeded,
                             "Value of key '" + key.Value() + "' is larger than " +
                                 std::to_string(settings.MaxUserDataValueBytes) + " bytes");
        // Raw keys that trim to the same key share one slot, and the later one in map order wins.
        writes[key.Value()] = value;
    }
    for (const std::string& rawKey : update.KeysToRemove) {
        Result<std::string> key = TitleDataService::NormalizeKey(rawKey, "KeysToRemove");
        if (!key) return key.Error();
        auto written = writes.find(key.Value());
        // Only a key with a value conflicts; asking for the same removal in both Data and
        // KeysToRemove is accepted.
        if (written != writes.end() && written->second)
            return CoreError(ErrorKind::DeleteKeyConflict, "Key '" + key.Value() + "' is both written and removed");
        removals.insert(key.Value());
    }
    // Counts distinct keys: one that is listed for removal in both places uses up a single slot of
    // the limit. Null writes join the removals here, so afterwards no key is both stored and
    // deleted.
    std::set<std::string> touched(removals);
    for (const auto& [key, value] : writes) {
        touched.insert(key);
        if (!value) removals.insert(key);
    }
    if (touched.size() > static_cast<size_t>(settings.MaxUserDataKeysPerUpdate))
        return CoreError(ErrorKind::TooManyKeys, "At most " + std::to_string(settings.MaxUserDataKeysPerUpdate) +
                                                     " keys may be changed in one update");

    // Applies to every key written by this call, so leaving it out when overwriting a Public
    // record makes that record Private.
    UserDataPermission permission = update.Permission.value_or(UserDataPermission::Private);
    Utility::DateTime now = clock.Now();
    return InTransaction<uint32_t>(database, TransactionMode::ReadWrite, [&](Transaction& tx) -> Result<uint32_t> {
        if (!tx.Accounts().FindAccount(playFabId)) return CoreError(ErrorKind::AccountNotFound, "User not found");
        for (const auto& [key, value] : writes)
            if (value) tx.UserData().PutUserData(playFabId, dataClass, UserDataEntry{key, *value, permission, now});
        for (const std::string& key : removals) tx.UserData().DeleteUserData(playFabId, dataClass, key);
        // The version rises by one per accepted call, not per key, even if the call names no keys.
        // Reading and storing it in the same transaction as the records keeps the two in step.
        uint32_t version = tx.UserData().GetUserDataVersion(playFabId, dataClass) + 1;
        tx.UserData().SetUserDataVersion(playFabId, dataClass, version);
        return version;
    });
}

}  // namespace Backend
