/*
 * Stores each player's data entries, grouped by data class, with a separate version number per
 * player and class. Every method first notes the player as a write anchor, reads included, because
 * a decision based on a read must conflict with a concurrent transaction on the same player.
 * Entries and versions are independent here: putting or deleting an entry leaves the version
 * alone, so the caller sets it with SetUserDataVersion in the same transaction.
 */
#include "backend/storage/postgres/PostgresUserDataStore.h"

#include "backend/storage/postgres/PostgresStatement.h"
#include "backend/storage/postgres/PostgresWriteAnchors.h"

namespace Backend::Storage {

std::vector<UserDataEntry> PostgresUserDataStore::GetUserData(std::string_view playFabId, UserDataClass dataClass,
                                                              const KeyFilter& keys) {
    // Noted before the early return, so even a request for no keys ties the transaction to this
    // player.
    anchors.Player(playFabId);
    std::vector<UserDataEntry> entries;
    if (keys && keys->empty()) return entries;
    // The "C" collation sorts keys by their bytes, so the order does not change with the
    // database's locale: "B" comes before "a".
    PostgresStatement all(connection,
                          "SELECT key, value, permission, last_updated FROM user_data "
                          "WHERE playfab_id = $1 AND data_class = $2 ORDER BY key COLLATE \"C\"");
    PostgresStatement some(connection,
                           "SELECT key, value, permission, last_updated FROM user_data "
                           "WHERE playfab_id = $1 AND data_class = $2 AND key = ANY($3::text[]) "
                           "ORDER BY key COLLATE \"C\"");
    PostgresStatement& s = keys ? some : all;
    s.Bind(playFabId).Bind(ToString(dataClass));
    // The key array fills $3, which exists only in the filtered statement.
    if (keys) s.BindTextArray(*keys);
    int rows = s.Run();
    entries.reserve(static_cast<size_t>(rows));
    for (int row = 0; row < rows; ++row) {
        UserDataEntry e;
        e.Key = s.Text(row, 0);
        e.Value = s.Bytes(row, 1);
        // A permission text that cannot be parsed reads as Private, so an unknown value does not
        // expose the entry.
        e.Permission = ParseUserDataPermission(s.Text(row, 2)).value_or(UserDataPermission::Private);
        e.LastUpdated = Utility::DateTime(s.Int(row, 3));
        entries.push_back(std::move(e));
    }
    return entries;
}

uint32_t PostgresUserDataStore::GetUserDataVersion(std::string_view playFabId, UserDataClass dataClass) {
    anchors.Player(playFabId);
    PostgresStatement s(connection,
                        "SELECT version FROM user_data_versions WHERE playfab_id = $1 AND data_class = $2");
    s.Bind(playFabId).Bind(ToString(dataClass));
    // No row means the version was never set, which reads as 0.
    return s.Run() > 0 ? static_cast<uint32_t>(s.Int(0, 0)) : 0;
}

// Inserts the entry or replaces value, permission and time together. Nothing is merged, so the
// caller must fill in the whole entry, including a permission it wants to keep.
void PostgresUserDataStore::PutUserData(std::string_view playFabId, UserDataClass dataClass, const UserDataEntry& e) {
    anchors.Player(playFabId);
    PostgresStatement s(connection,
                        "INSERT INTO user_data (playfab_id, data_class, key, value, permission, last_updated) "
                        "VALUES ($1, $2, $3, $4, $5, $6) ON CONFLICT (playfab_id, data_class, key) DO UPDATE SET "
                        "value = excluded.value, permission = excluded.permission, "
                        "last_updated = excluded.last_updated");
    // Binds are positional across both lines: $1 to $4 here, then $5 and $6. The value goes in as
    // bytes and the key as text.
    s.Bind(playFabId).Bind(ToString(dataClass)).Bind(e.Key).BindBytes(e.Value);
    s.Bind(ToString(e.Permission)).Bind(e.LastUpdated.Ticks());
    s.Queue();
}

bool PostgresUserDataStore::DeleteUserData(std::string_view playFabId, UserDataClass dataClass, std::string_view key) {
    anchors.Player(playFabId);
    PostgresStatement s(connection, "DELETE FROM user_data WHERE playfab_id = $1 AND data_class = $2 AND key = $3");
    s.Bind(playFabId).Bind(ToString(dataClass)).Bind(key);
    // Run rather than Queue, because the row count is needed now to tell whether the key existed.
    return s.Run() > 0;
}

void PostgresUserDataStore::SetUserDataVersion(std::string_view playFabId, UserDataClass dataClass, uint32_t version) {
    anchors.Player(playFabId);
    PostgresStatement s(connection,
                        "INSERT INTO user_data_versions (playfab_id, data_class, version) VALUES ($1, $2, $3) "
                        "ON CONFLICT (playfab_id, data_class) DO UPDATE SET version = excluded.version");
    // Widened to 64 bits so that the full unsigned range fits; 4294967295 would be negative as a
    // signed 32-bit number. The read casts it back.
    s.Bind(playFabId).Bind(ToString(dataClass)).Bind(int64_t{version});
    s.Queue();
}

}  // namespace Backend::Storage
