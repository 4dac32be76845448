/*
 * Stores statistic definitions and the players' values per statistic version, and ranks those
 * values for leaderboards. Rows become records through two shared readers that go by column
 * position, so every SELECT feeding a reader must list its columns in the reader's order. Values
 * are keyed by player, name and version, so raising a definition's version leaves the older values
 * in place. GetLeaderboard and CountRankedBefore each spell out the same ranking in SQL and must
 * be changed together.
 */
#include "backend/storage/sqlite/SqliteStatisticStore.h"

#include "backend/storage/sqlite/SqliteConnection.h"

namespace Backend::Storage {

namespace {

using Utility::DateTime;

// Expects the current row to hold name, aggregation, reset interval, current version and version
// start, in that order. Call it only after Step has returned true.
StatisticDefinitionRecord ReadDefinition(const SqliteStatement& s) {
    StatisticDefinitionRecord d;
    d.Name = s.Text(0);
    // Unrecognised text falls back to Last here and to Never below, so a definition with an
    // unknown setting still loads.
    d.Aggregation = ParseStatisticAggregation(s.Text(1)).value_or(StatisticAggregation::Last);
    d.ResetInterval = ParseStatisticResetInterval(s.Text(2)).value_or(StatisticResetInterval::Never);
    d.CurrentVersion = static_cast<uint32_t>(s.Int(3));
    d.VersionStarted = DateTime(s.Int(4));
    return d;
}

StatisticValueRecord ReadValue(const SqliteStatement& s) {
    StatisticValueRecord v;
    v.PlayFabId = s.Text(0);
    v.Name = s.Text(1);
    // Versions are bound as 64-bit integers when written, so the full unsigned 32-bit range
    // survives the narrowing here.
    v.Version = static_cast<uint32_t>(s.Int(2));
    v.Value = static_cast<int32_t>(s.Int(3));
    v.Updated = DateTime(s.Int(4));
    return v;
}

}  // namespace

std::optional<StatisticDefinitionRecord> SqliteStatisticStore::FindDefinition(std::string_view name) {
    SqliteStatement s(connection,
                      "SELECT name, aggregation, reset_interval, current_version, version_started "
                      "FROM statistic_definitions WHERE name = ?1");
    s.Bind(1, name);
    if (!s.Step()) return std::nullopt;
    return ReadDefinition(s);
}

std::vector<StatisticDefinitionRecord> SqliteStatisticStore::ListDefinitions() {
    SqliteStatement s(connection,
                      "SELECT name, aggregation, reset_interval, current_version, version_started "
                      "FROM statistic_definitions ORDER BY name");
    std::vector<StatisticDefinitionRecord> definitions;
    while (s.Step()) definitions.push_back(ReadDefinition(s));
    return definitions;
}

// Inserts the definition or, when the name exists, replaces every other column. The caller must
// therefore pass a complete record, including the version and its start time, even to change one
// setting.
void SqliteStatisticStore::PutDefinition(const StatisticDefinitionRecord& d) {
    SqliteStatement s(connection,
                      "INSERT INTO statistic_definitions (name, aggregation, reset_interval, current_version, "
                      "version_started) VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT (name) DO UPDATE SET "
                      "aggregation = excluded.aggregation, reset_interval = excluded.reset_interval, "
                      "current_version = excluded.current_version, version_started = excluded.version_started");
    s.Bind(1, d.Name).Bind(2, ToString(d.Aggregation)).Bind(3, ToString(d.ResetInterval));
    s.Bind(4, int64_t{d.CurrentVersion}).Bind(5, d.VersionStarted.Ticks());
    s.Run();
}

std::optional<StatisticValueRecord> SqliteStatisticStore::FindValue(std::string_view playFabId, std::string_view name,
                                                                    uint32_t version) {
    SqliteStatement s(connection,
                      "SELECT playfab_id, name, version, value, updated FROM statistic_values "
                      "WHERE playfab_id = ?1 AND name = ?2 AND version = ?3");
    s.Bind(1, playFabId).Bind(2, name).Bind(3, int64_t{version});
    if (!s.Step()) return std::nullopt;
    return ReadValue(s);
}

// Returns the player's values for all versions, not just the current one; within one statistic the
// lowest version comes first.
std::vector<StatisticValueRecord> SqliteStatisticStore::ListValues(std::string_view playFabId) {
    SqliteStatement s(connection,
                      "SELECT playfab_id, name, version, value, updated FROM statistic_values "
                      "WHERE playfab_id = ?1 ORDER BY name, version");
    s.Bind(1, playFabId);
    std::vector<StatisticValueRecord> values;
    while (s.Step()) values.push_back(ReadValue(s));
    return values;
}

// Stores the value as given. The definition's aggregation is not consulted, so a caller that wants
// a sum or a maximum must combine the old and new values before calling.
void SqliteStatisticStore::PutValue(const StatisticValueRecord& v) {
    SqliteStatement s(connection,
                      "INSERT INTO statistic_values (playfab_id, name, version, value, updated) "
                      "VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT (playfab_id, name, version) DO UPDATE SET "
                      "value = excluded.value, updated = excluded.updated");
    s.Bind(1, v.PlayFabId).Bind(2, v.Name).Bind(3, int64_t{v.Version}).Bind(4, int64_t{v.Value});
    s.Bind(5, v.Updated.Ticks());
    s.Run();
}

// Returns one page of the ranking, highest value first. Equal values go to the earlier update and
// then to the smaller player id; as a player has one row per name and version, the order is total
// and pages do not shift between calls on unchanged data. The LEFT JOIN keeps players without an
// account row, who get an empty display name.
std::vector<LeaderboardRow> SqliteStatisticStore::GetLeaderboard(std::string_view name, uint32_t version,
                                                                 int64_t start, int count) {
    SqliteStatement s(connection,
                      "SELECT v.playfab_id, COALESCE(a.display_name, ''), v.value FROM statistic_values v "
                      "LEFT JOIN accounts a ON a.playfab_id = v.playfab_id "
                      "WHERE v.name = ?1 AND v.version = ?2 "
                      "ORDER BY v.value DESC, v.updated ASC, v.playfab_id ASC LIMIT ?3 OFFSET ?4");
    s.Bind(1, name).Bind(2, int64_t{version}).Bind(3, int64_t{count}).Bind(4, start);
    std::vector<LeaderboardRow> rows;
    // Positions count from zero over the whole board, not the page: start 10 with three rows
    // yields 10, 11 and 12.
    int64_t position = start;
    while (s.Step()) rows.push_back(LeaderboardRow{position++, s.Text(0), s.Text(1), static_cast<int32_t>(s.Int(2))});
    return rows;
}

// Counts the rows that sort ahead of v under GetLeaderboard's order, which is v's zero-based
// position there. With values 70, 50 updated at 3 and 50 updated at 5, the last one gets 2: one
// row is higher and one is equal but earlier. The row itself is never counted, since all
// comparisons are strict.
int64_t SqliteStatisticStore::CountRankedBefore(const StatisticValueRecord& v) {
    SqliteStatement s(connection,
                      "SELECT COUNT(*) FROM statistic_values WHERE name = ?1 AND version = ?2 AND "
                      "(value > ?3 OR (value = ?3 AND (updated < ?4 OR (updated = ?4 AND playfab_id < ?5))))");
    s.Bind(1, v.Name).Bind(2, int64_t{v.Version}).Bind(3, int64_t{v.Value}).Bind(4, v.Updated.Ticks());
    s.Bind(5, v.PlayFabId);
    return s.Step() ? s.Int(0) : 0;
}

int64_t SqliteStatisticStore::CountValues(std::string_view name, uint32_t version) {
    SqliteStatement s(connection, "SELECT COUNT(*) FROM statistic_values WHERE name = ?1 AND version = ?2");
    s.Bind(1, name).Bind(2, int64_t{version});
    return s.Step() ? s.Int(0) : 0;
}

}  // namespace Backend::Storage
