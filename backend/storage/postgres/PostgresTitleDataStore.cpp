/*
 * Reads and writes title data, key and value pairs grouped by scope, over one PostgreSQL
 * connection. Each scope also has a revision counter in title_data_revisions. A write first finds
 * out whether it altered a stored row, and only then moves the counter on, so an unchanged
 * revision means unchanged data as far as writes through this class go.
 */
#include "backend/storage/postgres/PostgresTitleDataStore.h"

#include "backend/storage/postgres/PostgresStatement.h"

namespace Backend::Storage {

std::map<std::string, std::string> PostgresTitleDataStore::GetTitleData(TitleDataScope scope, const KeyFilter& keys) {
    std::map<std::string, std::string> data;
    // A filter that is present but empty asks for no keys and needs no query, while an absent
    // filter means the whole scope.
    if (keys && keys->empty()) return data;
    PostgresStatement all(connection, "SELECT key, value FROM title_data WHERE scope = $1");
    PostgresStatement some(connection, "SELECT key, value FROM title_data WHERE scope = $1 AND key = ANY($2::text[])");
    // Both statements are built, but only the chosen one is bound and run. Binds carry no index,
    // so their order must follow $1, $2.
    PostgresStatement& s = keys ? some : all;
    s.Bind(ToString(scope));
    if (keys) s.BindTextArray(*keys);
    int rows = s.Run();
    for (int row = 0; row < rows; ++row) data.emplace(s.Text(row, 0), s.Bytes(row, 1));
    return data;
}

bool PostgresTitleDataStore::SetTitleData(TitleDataScope scope, std::string_view key,
                                          const std::optional<std::string>& value) {
    int changed;
    if (value) {
        // The WHERE keeps an identical write from counting as a change.
        PostgresStatement s(connection,
                            "INSERT INTO title_data (scope, key, value) VALUES ($1, $2, $3) "
                            "ON CONFLICT (scope, key) DO UPDATE SET value = excluded.value "
                            "WHERE title_data.value IS DISTINCT FROM excluded.value");
        s.Bind(ToString(scope)).Bind(key).BindBytes(*value);
        changed = s.Run();
    } else {
        PostgresStatement s(connection, "DELETE FROM title_data WHERE scope = $1 AND key = $2");
        s.Bind(ToString(scope)).Bind(key);
        changed = s.Run();
    }
    // Stop before touching the counter when the value was already stored or the deleted key did
    // not exist.
    if (changed == 0) return false;
    // The first change in a scope inserts revision 1 and later ones add 1 in the database, so no
    // earlier read of the counter is needed.
    PostgresStatement r(connection,
                        "INSERT INTO title_data_revisions (scope, revision) VALUES ($1, 1) "
                        "ON CONFLICT (scope) DO UPDATE SET revision = title_data_revisions.revision + 1");
    r.Bind(ToString(scope));
    r.Queue();
    return true;
}

int64_t PostgresTitleDataStore::GetTitleDataRevision(TitleDataScope scope) {
    PostgresStatement s(connection, "SELECT revision FROM title_data_revisions WHERE scope = $1");
    s.Bind(ToString(scope));
    // A scope that has never changed has no row and reads as 0, one below the first stored
    // revision.
    return s.Run() > 0 ? s.Int(0, 0) : 0;
}

}  // namespace Backend::Storage
