/*
 * Holds title-wide key/value data per scope, together with a revision number for each scope.
 * SetTitleData is the one writer: it raises the revision in the same call, and only when stored
 * data really changed, so an equal revision means unchanged data.
 */
#include "backend/storage/sqlite/SqliteTitleDataStore.h"

#include "backend/storage/sqlite/SqliteConnection.h"

namespace Backend::Storage {

std::map<std::string, std::string> SqliteTitleDataStore::GetTitleData(TitleDataScope scope, const KeyFilter& keys) {
    std::map<std::string, std::string> data;
    // An absent filter means every key in the scope, while a present but empty filter skips the
    // loop below and returns an empty map.
    if (!keys) {
        SqliteStatement s(connection, "SELECT key, value FROM title_data WHERE scope = ?1");
        s.Bind(1, ToString(scope));
        while (s.Step()) data.emplace(s.Text(0), s.Text(1));
        return data;
    }
    for (const std::string& key : *keys) {
        SqliteStatement s(connection, "SELECT value FROM title_data WHERE scope = ?1 AND key = ?2");
        s.Bind(1, ToString(scope)).Bind(2, key);
        // Keys without a row are left out of the result, and a key listed twice still gives one
        // entry.
        if (s.Step()) data.emplace(key, s.Text(0));
    }
    return data;
}

// A missing value deletes the key. Returns true only if a row was inserted, altered or removed;
// deleting an unknown key returns false.
bool SqliteTitleDataStore::SetTitleData(TitleDataScope scope, std::string_view key,
                                        const std::optional<std::string>& value) {
    int changed;
    if (value) {
        // The WHERE keeps an identical write from counting as a change.
        SqliteStatement s(connection,
                          "INSERT INTO title_data (scope, key, value) VALUES (?1, ?2, ?3) "
                          "ON CONFLICT (scope, key) DO UPDATE SET value = excluded.value "
                          "WHERE title_data.value IS NOT excluded.value");
        s.Bind(1, ToString(scope)).Bind(2, key).Bind(3, *value);
        changed = s.Run();
    } else {
        SqliteStatement s(connection, "DELETE FROM title_data WHERE scope = ?1 AND key = ?2");
        s.Bind(1, ToString(scope)).Bind(2, key);
        changed = s.Run();
    }
    if (changed == 0) return false;
    // The first change in a scope creates its revision row at 1, and the next makes it 2.
    SqliteStatement r(connection,
                      "INSERT INTO title_data_revisions (scope, revision) VALUES (?1, 1) "
                      "ON CONFLICT (scope) DO UPDATE SET revision = revision + 1");
    r.Bind(1, ToString(scope));
    r.Run();
    return true;
}

int64_t SqliteTitleDataStore::GetTitleDataRevision(TitleDataScope scope) {
    SqliteStatement s(connection, "SELECT revision FROM title_data_revisions WHERE scope = ?1");
    s.Bind(1, ToString(scope));
    // A scope that has never been changed has no row and reads as 0.
    return s.Step() ? s.Int(0) : 0;
}

}  // namespace Backend::Storage
