/*
 * Stores each player's key/value entries, separated by data class, and a version number for each
 * player and class. Entries and versions live in separate tables and neither write touches the
 * other, so a caller that changes entries must also read, raise and store the version itself.
 * Doing so within one transaction keeps the two in step.
 */
#include "backend/storage/sqlite/SqliteUserDataStore.h"

#include <algorithm>

#include "backend/storage/sqlite/SqliteConnection.h"

namespace Backend::Storage {

namespace {

// Reads key, value, permission and update time by position, so both SELECTs in GetUserData must
// keep that column order.
UserDataEntry ReadEntry(const SqliteStatement& s) {
    UserDataEntry e;
    e.Key = s.Text(0);
    e.Value = s.Text(1);
    // Permission text that does not parse is treated as Private.
    e.Permission = ParseUserDataPermission(s.Text(2)).value_or(UserDataPermission::Private);
    e.LastUpdated = Utility::DateTime(s.Int(3));
    return e;
}

}  // namespace

// Returns entries in key order with no key twice, whether or not a filter is given. Without a
// filter all entries of the class are returned; an empty filter returns none, and requested keys
// that do not exist are skipped.
std::vector<UserDataEntry> SqliteUserDataStore::GetUserData(std::string_view playFabId, UserDataClass dataClass,
                                                            const KeyFilter& keys) {
    std::vector<UserDataEntry> entries;
    if (!keys) {
        SqliteStatement s(connection,
                          "SELECT key, value, permission, last_updated FROM user_data "
                          "WHERE playfab_id = ?1 AND data_class = ?2 ORDER BY key");
        s.Bind(1, playFabId).Bind(2, ToString(dataClass));
        while (s.Step()) entries.push_back(ReadEntry(s));
        return entries;
    }
    for (const std::string& key : *keys) {
        SqliteStatement s(connection,
                          "SELECT key, value, permission, last_updated FROM user_data "
                          "WHERE playfab_id = ?1 AND data_class = ?2 AND key = ?3");
        s.Bind(1, playFabId).Bind(2, ToString(dataClass)).Bind(3, key);
        if (s.Step()) entries.push_back(ReadEntry(s));
    }
    // Sorting comes first because std::unique only drops neighbouring duplicates. A filter of b,
    // a, b collects b, a, b, sorts to a, b, b and ends as a, b.
    std::sort(entries.begin(), entries.end(), [](const UserDataEntry& a, const UserDataEntry& b) { return a.Key < b.Key; });
    entries.erase(std::unique(entries.begin(), entries.end(),
                              [](const UserDataEntry& a, const UserDataEntry& b) { return a.Key == b.Key; }),
                  entries.end());
    return entries;
}

// Returns 0 when no version was ever stored, so a caller adding one starts at 1.
uint32_t SqliteUserDataStore::GetUserDataVersion(std::string_view playFabId, UserDataClass dataClass) {
    SqliteStatement s(connection, "SELECT version FROM user_data_versions WHERE playfab_id = ?1 AND data_class = ?2");
    s.Bind(1, playFabId).Bind(2, ToString(dataClass));
    return s.Step() ? static_cast<uint32_t>(s.Int(0)) : 0;
}

// Writing an existing key replaces its value, permission and update time together; the old
// permission is not kept.
void SqliteUserDataStore::PutUserData(std::string_view playFabId, UserDataClass dataClass, const UserDataEntry& e) {
    SqliteStatement s(connection,
                      "INSERT INTO user_data (playfab_id, data_class, key, value, permission, last_updated) "
                      "VALUES (?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT (playfab_id, data_class, key) DO UPDATE SET "
                      "value = excluded.value, permission = excluded.permission, last_updated = excluded.last_updated");
    s.Bind(1, playFabId).Bind(2, ToString(dataClass)).Bind(3, e.Key).Bind(4, e.Value);
    s.Bind(5, ToString(e.Permission)).Bind(6, e.LastUpdated.Ticks());
    s.Run();
}

// Tells whether the key existed, which lets the caller know if anything changed.
bool SqliteUserDataStore::DeleteUserData(std::string_view playFabId, UserDataClass dataClass, std::string_view key) {
    SqliteStatement s(connection, "DELETE FROM user_data WHERE playfab_id = ?1 AND data_class = ?2 AND key = ?3");
    s.Bind(1, playFabId).Bind(2, ToString(dataClass)).Bind(3, key);
    return s.Run() > 0;
}

// Stores the exact number given; it neither increments nor checks that the version grows.
void SqliteUserDataStore::SetUserDataVersion(std::string_view playFabId, UserDataClass dataClass, uint32_t version) {
    SqliteStatement s(connection,
                      "INSERT INTO user_data_versions (playfab_id, data_class, version) VALUES (?1, ?2, ?3) "
                      "ON CONFLICT (playfab_id, data_class) DO UPDATE SET version = excluded.version");
    s.Bind(1, playFabId).Bind(2, ToString(dataClass)).Bind(3, int64_t{version});
    s.Run();
}

}  // namespace Backend::Storage
