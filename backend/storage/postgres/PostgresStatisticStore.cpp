/*
 * Keeps statistic definitions, the versioned values of each player, and the ranking queries over
 * those values. Two row readers serve the finds and lists, so every SELECT feeding them must keep
 * the same column order. Puts are queued upserts that store the record exactly as given; applying
 * the aggregation or advancing a version is left to the caller. GetLeaderboard and
 * CountRankedBefore must share one ordering, or a player's computed position would disagree with
 * the listed one.
 */
#include "backend/storage/postgres/PostgresStatisticStore.h"

#include "backend/storage/postgres/PostgresStatement.h"
#include "backend/storage/postgres/PostgresWriteAnchors.h"

namespace Backend::Storage {

namespace {

using Utility::DateTime;

// Expects name, aggregation, reset interval, current version and version start as columns 0 to 4.
// Unparsable text falls back to Last and Never, so a bad row still loads.
StatisticDefinitionRecord ReadDefinition(const PostgresStatement& s, int row) {
    StatisticDefinitionRecord d;
    d.Name = s.Text(row, 0);
    d.Aggregation = ParseStatisticAggregation(s.Text(row, 1)).value_or(StatisticAggregation::Last);
    d.ResetInterval = ParseStatisticResetInterval(s.Text(row, 2)).value_or(StatisticResetInterval::Never);
    // Versions are unsigned 32-bit but are bound and read as 64-bit, so 4294967295 survives the
    // round trip instead of turning negative.
    d.CurrentVersion = static_cast<uint32_t>(s.Int(row, 3));
    d.VersionStarted = DateTime(s.Int(row, 4));
    return d;
}

// Expects player id, name, version, value and update time as columns 0 to 4.
StatisticValueRecord ReadValue(const PostgresStatement& s, int row) {
    StatisticValueRecord v;
    v.PlayFabId = s.Text(row, 0);
    v.Name = s.Text(row, 1);
    v.Version = static_cast<uint32_t>(s.Int(row, 2));
    v.Value = static_cast<int32_t>(s.Int(row, 3));
    v.Updated = DateTime(s.Int(row, 4));
    return v;
}

}  // namespace

std::optional<StatisticDefinitionRecord> PostgresStatisticStore::FindDefinition(std::string_view name) {
    PostgresStatement s(connection,
                        "SELECT name, aggregation, reset_interval, current_version, version_started "
                        "FROM statistic_definitions WHERE name = $1");
    s.Bind(name);
    if (s.Run() == 0) return std::nullopt;
    return ReadDefinition(s, 0);
}

std::vector<StatisticDefinitionRecord> PostgresStatisticStore::ListDefinitions() {
    // The C collation sorts by bytes whatever the database locale, so "Zeta" comes before "alpha".
    PostgresStatement s(connection,
                        "SELECT name, aggregation, reset_interval, current_version, version_started "
                        "FROM statistic_definitions ORDER BY name COLLATE \"C\"");
    std::vector<StatisticDefinitionRecord> definitions;
    int rows = s.Run();
    for (int row = 0; row < rows; ++row) definitions.push_back(ReadDefinition(s, row));
    return definitions;
}

void PostgresStatisticStore::PutDefinition(const StatisticDefinitionRecord& d) {
    PostgresStatement s(connection,
                        "INSERT INTO statistic_definitions (name, aggregation, reset_interval, current_version, "
                        "version_started) VALUES ($1, $2, $3, $4, $5) ON CONFLICT (name) DO UPDATE SET "
                        "aggregation = excluded.aggregation, reset_interval = excluded.reset_interval, "
                        "current_version = excluded.current_version, version_started = excluded.version_started");
    s.Bind(d.Name).Bind(ToString(d.Aggregation)).Bind(ToString(d.ResetInterval));
    s.Bind(int64_t{d.CurrentVersion}).Bind(d.VersionStarted.Ticks());
    s.Queue();
}

std::optional<StatisticValueRecord> PostgresStatisticStore::FindValue(std::string_view playFabId,
                                                                      std::string_view name, uint32_t version) {
    anchors.Player(playFabId);
    // All three key parts are matched, so a value stored under an earlier version is not found
    // when asking for the current one.
    PostgresStatement s(connection,
                        "SELECT playfab_id, name, version, value, updated FROM statistic_values "
                        "WHERE playfab_id = $1 AND name = $2 AND version = $3");
    s.Bind(playFabId).Bind(name).Bind(int64_t{version});
    if (s.Run() == 0) return std::nullopt;
    return ReadValue(s, 0);
}

std::vector<StatisticValueRecord> PostgresStatisticStore::ListValues(std::string_view playFabId) {
    anchors.Player(playFabId);
    // Returns every stored version of each statistic, not just the current one, with versions of
    // the same name ascending.
    PostgresStatement s(connection,
                        "SELECT playfab_id, name, version, value, updated FROM statistic_values "
                        "WHERE playfab_id = $1 ORDER BY name COLLATE \"C\", version");
    s.Bind(playFabId);
    std::vector<StatisticValueRecord> values;
    int rows = s.Run();
    for (int row = 0; row < rows; ++row) values.push_back(ReadValue(s, row));
    return values;
}

void PostgresStatisticStore::PutValue(const StatisticValueRecord& v) {
    anchors.Player(v.PlayFabId);
    // A second put for the same player, name and version replaces the value and its time, even
    // when the new value is lower.
    PostgresStatement s(connection,
                        "INSERT INTO statistic_values (playfab_id, name, version, value, updated) "
                        "VALUES ($1, $2, $3, $4, $5) ON CONFLICT (playfab_id, name, version) DO UPDATE SET "
                        "value = excluded.value, updated = excluded.updated");
    s.Bind(v.PlayFabId).Bind(v.Name).Bind(int64_t{v.Version}).Bind(int64_t{v.Value}).Bind(v.Updated.Ticks());
    s.Queue();
}

std::vector<LeaderboardRow> PostgresStatisticStore::GetLeaderboard(std::string_view name, uint32_t version,
                                                                   int64_t start, int count) {
    // Ties go to the earlier update, then to the lower player id in byte order, which makes the
    // order total so pages neither overlap nor skip while the data is unchanged. The left join
    // keeps players without an account row, and COALESCE gives them an empty display name.
    PostgresStatement s(connection,
                        "SELECT v.playfab_id, COALESCE(a.display_name, ''), v.value FROM statistic_values v "
                        "LEFT JOIN accounts a ON a.playfab_id = v.playfab_id "
                        "WHERE v.name = $1 AND v.version = $2 "
                        "ORDER BY v.value DESC, v.updated ASC, v.playfab_id COLLATE \"C\" ASC LIMIT $3 OFFSET $4");
    s.Bind(name).Bind(int64_t{version}).Bind(int64_t{count}).Bind(start);
    std::vector<LeaderboardRow> rows;
    int found = s.Run();
    // Positions are zero-based across the whole board: with start 10, the first two rows get 10
    // and 11. A start past the end yields an empty list.
    for (int row = 0; row < found; ++row)
        rows.push_back(LeaderboardRow{start + row, s.Text(row, 0), s.Text(row, 1), static_cast<int32_t>(s.Int(row, 2))});
    return rows;
}

int64_t PostgresStatisticStore::CountRankedBefore(const StatisticValueRecord& v) {
    // Spells out the leaderboard's order as a strict comparison, so the record's own row is not
    // counted and the result is its zero-based position. Given A with 50 at time 1, B with 50 at
    // time 2 and C with 40, B gets 1: no value is higher, and A ties but is earlier. The record
    // need not be stored.
    PostgresStatement s(connection,
                        "SELECT COUNT(*) FROM statistic_values WHERE name = $1 AND version = $2 AND "
                        "(value > $3 OR (value = $3 AND (updated < $4 OR "
                        "(updated = $4 AND playfab_id COLLATE \"C\" < $5))))");
    s.Bind(v.Name).Bind(int64_t{v.Version}).Bind(int64_t{v.Value}).Bind(v.Updated.Ticks()).Bind(v.PlayFabId);
    return s.Run() > 0 ? s.Int(0, 0) : 0;
}

int64_t PostgresStatisticStore::CountValues(std::string_view name, uint32_t version) {
    // Counts one version only, which gives the full length of the board that GetLeaderboard pages
    // through.
    PostgresStatement s(connection, "SELECT COUNT(*) FROM statistic_values WHERE name = $1 AND version = $2");
    s.Bind(name).Bind(int64_t{version});
    return s.Run() > 0 ? s.Int(0, 0) : 0;
}

}  // namespace Backend::Storage
