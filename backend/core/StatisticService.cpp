/*
 * Keeps player statistics in numbered versions and builds leaderboards from them. No job performs
 * the scheduled resets: operations that need the current version work it out from the clock with
 * RollForward, where reads change only their own copy and writes store the result. Values are kept
 * per player, name and version, so a reset deletes nothing and merely directs later lookups to a
 * new number. An update rolls the definition forward, checks the requested version, aggregates
 * with the stored value and then writes, in that order.
 */
#include "backend/core/StatisticService.h"

#include <algorithm>
#include <limits>

#include "backend/core/BackendSettings.h"
#include "backend/core/Clock.h"
#include "backend/core/InTransaction.h"
#include "backend/storage/AccountStore.h"
#include "backend/storage/Transaction.h"

namespace Backend {

using Storage::StatisticAggregation;
using Storage::StatisticDefinitionRecord;
using Storage::StatisticResetInterval;
using Storage::StatisticValueRecord;
using Storage::Transaction;
using Storage::TransactionMode;
using Utility::DateTime;
using Utility::TimeSpan;

namespace {

constexpr size_t MaxStatisticNameLength = 128;

Status CheckName(std::string_view name) {
    if (name.empty()) return CoreError::InvalidField("StatisticName", "is required");
    if (name.size() > MaxStatisticNameLength)
        return CoreError(ErrorKind::InvalidStatisticName, "Statistic names are at most 128 characters");
    return Status::Success();
}

// The leaderboard calls run this before their transaction, so the window arithmetic in
// GetLeaderboardAroundPlayer can rely on a count of at least 1.
Status CheckCount(int count) {
    if (count < 1 || count > StatisticService::MaxLeaderboardRows)
        return CoreError::InvalidField("MaxResultsCount", "must be between 1 and 100");
    return Status::Success();
}

// The definition as it is at `now`: one version later when a reset boundary has passed since
// the current version started. Returns true when it differs from the stored one.
bool RollForward(StatisticDefinitionRecord& definition, DateTime now) {
    if (definition.ResetInterval == StatisticResetInterval::Never) return false;
    DateTime start = StatisticService::PeriodStart(definition.ResetInterval, now);
    // Equal times mean the version already belongs to this period. VersionStarted holds the
    // boundary itself after a rollover, so a second call in the same period changes nothing.
    if (start <= definition.VersionStarted) return false;
    // One step, however many periods went by: a daily statistic whose version 4 started on Monday
    // and was not written since becomes version 5 on Friday, not 8. Periods without writes
    // therefore use up no version numbers.
    definition.CurrentVersion += 1;
    definition.VersionStarted = start;
    return true;
}

// Rolls only the loaded copy forward. A caller that wants the new version to last must put the
// definition back, as UpdateIn and IncrementVersion do; until then each read derives the same
// number again. Empty when the statistic is not defined.
std::optional<StatisticDefinitionRecord> EffectiveDefinition(Transaction& tx, std::string_view name, DateTime now) {
    auto definition = tx.Statistics().FindDefinition(name);
    if (definition) RollForward(*definition, now);
    return definition;
}

// Without a stored value the new one is taken as it is, whatever the method, so nothing starts
// from an implied 0: a first Min update of 50 stores 50.
Result<int32_t> Aggregate(StatisticAggregation method, const std::optional<StatisticValueRecord>& stored, int32_t value) {
    if (!stored) return value;
    switch (method) {
        case StatisticAggregation::Last: return value;
        case StatisticAggregation::Min: return std::min(stored->Value, value);
        case StatisticAggregation::Max: return std::max(stored->Value, value);
        case StatisticAggregation::Sum: {
            // Added in 64 bits, because signed 32-bit overflow is undefined behavior and could not
            // be tested afterwards. With 2147483600 stored, adding 100 gives 2147483700, above the
            // maximum of 2147483647, and the update is refused rather than clamped.
            int64_t sum = int64_t{stored->Value} + value;
            if (sum > std::numeric_limits<int32_t>::max() || sum < std::numeric_limits<int32_t>::min())
                return CoreError(ErrorKind::StatisticValueAggregationOverflow,
                                 "Statistic " + stored->Name + " would leave the 32-bit range");
            return static_cast<int32_t>(sum);
        }
    }
    // Reached only by a method that no case names, which then acts like Last.
    return value;
}

LeaderboardPage EmptyPage() { return LeaderboardPage{}; }

}  // namespace

StatisticService::StatisticService(Storage::Database& database, const Clock& clock, const BackendSettings& settings)
    : database(database), clock(clock), settings(settings) {}

// Rounds `now` down to the boundary that opened its period, so two times in the same period give
// the same result. Periods follow the calendar, not the moment the statistic was created.
DateTime StatisticService::PeriodStart(StatisticResetInterval interval, DateTime now) {
    switch (interval) {
        case StatisticResetInterval::Never: return DateTime::MinValue();
        // The remainder is the time since the last full hour: 14:37:20 loses 37 minutes and 20
        // seconds and becomes 14:00:00.
        case StatisticResetInterval::Hour: return DateTime(now.Ticks() - now.Ticks() % TimeSpan::TicksPerHour);
        case StatisticResetInterval::Day: return now.Date();
        case StatisticResetInterval::Week: {
            // Shifts a week numbered from Sunday as 0 to one numbered from Monday as 0: Monday 1
            // gives 0, Wednesday 3 gives 2, and Sunday 0 gives 6, so Sunday closes a week instead
            // of opening one.
            int daysSinceMonday = (now.DayOfWeek() + 6) % 7;
            return now.Date() - TimeSpan(daysSinceMonday, 0, 0, 0);
        }
        case StatisticResetInterval::Month: return DateTime(now.Year(), now.Month(), 1);
    }
    return DateTime::MinValue();
}

// The end of the period that holds `now`, and so later than `now` even on a boundary: at exactly
// 14:00:00 an hourly statistic next resets at 15:00:00. Empty for a statistic that never resets.
std::optional<DateTime> StatisticService::NextReset(StatisticResetInterval interval, DateTime now) {
    DateTime start = PeriodStart(interval, now);
    switch (interval) {
        case StatisticResetInterval::Never: return std::nullopt;
        case StatisticResetInterval::Hour: return start + TimeSpan(0, 1, 0, 0);
        case StatisticResetInterval::Day: return start + TimeSpan(1, 0, 0, 0);
        case StatisticResetInterval::Week: return start + TimeSpan(7, 0, 0, 0);
        case StatisticResetInterval::Month:
            // Months differ in length, so the next first of the month is built from year and month
            // instead of adding days. December has no month 13 to go to and moves to January of
            // the next year.
            return now.Month() == 12 ? DateTime(now.Year() + 1, 1, 1) : DateTime(now.Year(), now.Month() + 1, 1);
    }
    return std::nullopt;
}

// All or nothing: the first update that fails rolls back the values and definitions written for
// those before it. Updates apply in list order, so a name listed twice is aggregated twice: on a
// stored 10, Sum updates of 5 and 3 give 18.
Status StatisticService::UpdatePlayerStatistics(std::string_view playFabId,
                                                 const std::vector<StatisticUpdateRequest>& updates,
                                                 bool fromClient) const {
    if (fromClient && !settings.AllowClientStatisticWrites)
        return CoreError(ErrorKind::APINotEnabledForGameClientAccess, "Client statistic writes are disabled");
    if (updates.empty()) return CoreError::InvalidField("Statistics", "must list at least one statistic");
    for (const StatisticUpdateRequest& update : updates)
        if (Status check = CheckName(update.Name); !check) return check;
    DateTime now = clock.Now();
    return ToStatus(InTransaction<bool>(database, TransactionMode::ReadWrite, [&](Transaction& tx) -> Result<bool> {
        if (!tx.Accounts().FindAccount(playFabId)) return CoreError(ErrorKind::AccountNotFound, "User not found");
        for (const StatisticUpdateRequest& update : updates) {
            auto definition = tx.Statistics().FindDefinition(update.Name);
            bool changed = false;
            // A statistic nobody has defined is created by its first update, at version 0, keeping
            // the last value and never resetting. UpdateDefinition can change both settings later.
            if (!definition) {
                definition = StatisticDefinitionRecord{update.Name, StatisticAggregation::Last,
                                                       StatisticResetInterval::Never, 0, now};
                changed = true;
            }
            // The call stands first because || stops at a true left side; in the other order, a
            // definition already marked as changed would skip the rollover.
            changed = RollForward(*definition, now) || changed;
            // A version error below undoes this write too, and the next update works out the
            // rollover again.
            if (changed) tx.Statistics().PutDefinition(*definition);
            // An update that names no version goes to the current one. The comparison uses the
            // version after the rollover, so a score meant for version 4 that arrives once version
            // 5 has begun is refused as closed, while one for version 6 is invalid.
            if (update.Version && *update.Version != definition->CurrentVersion) {
                if (*update.Version < definition->CurrentVersion)
                    return CoreError(ErrorKind::StatisticVersionClosedForWrites,
                                     "Version " + std::to_string(*update.Version) + " of " + update.Name +
                                         " is closed; the current version is " +
                                         std::to_string(definition->CurrentVersion));
                return CoreError(ErrorKind::StatisticVersionInvalid,
                                 "Version " + std::to_string(*update.Version) + " of " + update.Name +
                                     " does not exist");
            }
            // Looks only in the current version. After a reset nothing is found there, so a Sum
            // starts again from the new value instead of carrying the old total over.
            auto stored = tx.Statistics().FindValue(playFabId, update.Name, definition->CurrentVersion);
            Result<int32_t> value = Aggregate(definition->Aggregation, stored, update.Value);
            if (!value) return value.Error();
            // The time only moves when the value does: ties rank whoever reached the value first.
            if (!stored || stored->Value != value.Value())
                tx.Statistics().PutValue(StatisticValueRecord{std::string(playFabId), update.Name,
                                                              definition->CurrentVersion, value.Value(), now});
        }
        // The value means nothing in itself: ToStatus drops it and keeps only success or the
        // error.
        return true;
    }));
}

// `names` wins over `nameVersions` whenever it is present, even as an empty list, which selects
// nothing. With neither given, all definitions are read. A statistic the player has no value for
// is left out without an error, and the account itself is not checked.
Result<std::vector<PlayerStatistic>> StatisticService::GetPlayerStatistics(
    std::string_view playFabId, const std::optional<std::vector<std::string>>& names,
    const std::vector<StatisticNameVersion>& nameVersions) const {
    using List = std::vector<PlayerStatistic>;
    DateTime now = clock.Now();
    return InTransaction<List>(database, TransactionMode::ReadOnly, [&](Transaction& tx) -> Result<List> {
        List list;
        // Versions given explicitly are looked up as they stand, with no definition or rollover
        // involved, which lets a caller read closed versions.
        if (!names && !nameVersions.empty()) {
            for (const StatisticNameVersion& nv : nameVersions)
                if (auto v = tx.Statistics().FindValue(playFabId, nv.Name, nv.Version))
                    list.push_back({v->Name, v->Value, v->Version});
            return list;
        }
        std::vector<StatisticDefinitionRecord> definitions;
        if (names) {
            // Keeps the order of the request; undefined names are skipped, and a name listed twice
            // is returned twice.
            for (const std::string& name : *names)
                if (auto d = tx.Statistics().FindDefinition(name)) definitions.push_back(std::move(*d));
        } else {
            definitions = tx.Statistics().ListDefinitions();
        }
        for (StatisticDefinitionRecord& d : definitions) {
            // Once a boundary has passed, the lookup goes to the new version, so the old value
            // stops showing at once, even if no write has stored the reset yet.
            RollForward(d, now);
            if (auto v = tx.Statistics().FindValue(playFabId, d.Name, d.CurrentVersion))
                list.push_back({v->Name, v->Value, v->Version});
        }
        return list;
    });
}

Result<LeaderboardPage> StatisticService::GetLeaderboard(std::string_view name, int64_t startPosition, int count,
                                                         std::optional<uint32_t> version) const {
    if (Status check = CheckName(name); !check) return check.Error();
    if (Status check = CheckCount(count); !check) return check.Error();
    if (startPosition < 0) return CoreError::InvalidField("StartPosition", "must not be negative");
    DateTime now = clock.Now();
    return InTransaction<LeaderboardPage>(
        database, TransactionMode::ReadOnly, [&](Transaction& tx) -> Result<LeaderboardPage> {
            auto definition = EffectiveDefinition(tx, name, now);
            // The requested version is not looked at on this path: version 7 of an undefined
            // statistic gives an empty page, not an error.
            if (!definition) return EmptyPage();  // nobody has written it yet
            LeaderboardPage page;
            // With current version 5, no request reads 5, a request for 3 reads that closed
            // leaderboard, and one for 6 fails.
            page.Version = version.value_or(definition->CurrentVersion);
            if (page.Version > definition->CurrentVersion)
                return CoreError(ErrorKind::LeaderboardVersionNotAvailable,
                                 "Version " + std::to_string(page.Version) + " of " + std::string(name) +
                                     " does not exist yet");
            // This belongs to the statistic, not to the version shown: the page of a closed
            // version also tells when the current one ends.
            page.NextReset = NextReset(definition->ResetInterval, now);
            page.Rows = tx.Statistics().GetLeaderboard(name, page.Version, startPosition, count);
            return page;
        });
}

// Places a window of `count` rows around the player and shifts it where it would leave the
// leaderboard. A player without a value still gets a row, so an undefined statistic yields that
// player alone with value 0, not an empty page.
Result<LeaderboardPage> StatisticService::GetLeaderboardAroundPlayer(std::string_view name, std::string_view playFabId,
                                                                     int count, std::optional<uint32_t> version) const {
    if (Status check = CheckName(name); !check) return check.Error();
    if (Status check = CheckCount(count); !check) return check.Error();
    DateTime now = clock.Now();
    return InTransaction<LeaderboardPage>(
        database, TransactionMode::ReadOnly, [&](Transaction& tx) -> Result<LeaderboardPage> {
            auto account = tx.Accounts().FindAccount(playFabId);
            if (!account) return CoreError(ErrorKind::AccountNotFound, "User not found");
            auto definition = EffectiveDefinition(tx, name, now);
            LeaderboardPage page;
            // An undefined statistic counts as being at version 0, so asking for a higher one
            // fails here, unlike in GetLeaderboard.
            uint32_t current = definition ? definition->CurrentVersion : 0;
            page.Version = version.value_or(current);
            if (page.Version > current)
                return CoreError(ErrorKind::LeaderboardVersionNotAvailable,
                                 "Version " + std::to_string(page.Version) + " of " + std::string(name) +
                                     " does not exist yet");
            if (definition) page.NextReset = NextReset(definition->ResetInterval, now);
            auto value = tx.Statistics().FindValue(playFabId, name, page.Version);
            int64_t ranked = tx.Statistics().CountValues(name, page.Version);
            // A player without a value is shown after the last ranked row.
            int64_t position = value ? tx.Statistics().CountRankedBefore(*value) : ranked;
            // A player without a value adds one row that exists only on the page, and the limits
            // below must count it: after 10 ranked rows at positions 0 to 9, this player has
            // position 10 of 11 rows.
            int64_t rows = value ? ranked : ranked + 1;
            // The integer division gives an even count its extra row after the player: 5 rows put
            // 2 before and 2 after, 4 rows put 1 before and 2 after.
            int64_t start = position - (count - 1) / 2;
            // Pulls the window back from the end so it stays full: with 20 rows, a count of 5 and
            // position 19, the start moves from 17 to 15. The limit of 0 must come last, because a
            // short leaderboard makes rows - count negative, as 3 - 5 = -2.
            start = std::max<int64_t>(0, std::min<int64_t>(start, rows - count));
            page.Rows = tx.Statistics().GetLeaderboard(name, page.Version, start, count);
            // The shift above has left room for the extra row: with 10 ranked rows and a count of
            // 5 the start is min(8, 6) = 6, the store returns positions 6 to 9, and the player
            // becomes the fifth row. It is only shown, not stored.
            if (!value && static_cast<int64_t>(page.Rows.size()) < count)
                page.Rows.push_back(Storage::LeaderboardRow{ranked, account->PlayFabId, account->DisplayName, 0});
            return page;
        });
}

namespace {

// Works in the caller's transaction, so the check for an existing name and the write belong
// together. Because the first version starts at `now`, a daily statistic created at 15:00 keeps
// version 0 until midnight.
Result<StatisticDefinitionRecord> CreateIn(Transaction& tx, std::string_view name, StatisticAggregation aggregation,
                                           StatisticResetInterval interval, DateTime now) {
    if (tx.Statistics().FindDefinition(name))
        return CoreError(ErrorKind::StatisticNameConflict, "Statistic " + std::string(name) + " already exists");
    StatisticDefinitionRecord definition{std::string(name), aggregation, interval, 0, now};
    tx.Statistics().PutDefinition(definition);
    return definition;
}

// An absent option leaves its setting alone. A due rollover is applied first, under the old
// interval, so a period that has already ended still closes its version. A new aggregation governs
// later updates only; stored values are not recalculated.
Result<StatisticDefinitionRecord> UpdateIn(Transaction& tx, std::string_view name,
                                           std::optional<StatisticAggregation> aggregation,
                                           std::optional<StatisticResetInterval> interval, DateTime now) {
    auto definition = EffectiveDefinition(tx, name, now);
    if (!definition) return CoreError(ErrorKind::StatisticNotFound, "Statistic " + std::string(name) + " not found");
    if (aggregation) definition->Aggregation = *aggregation;
    if (interval && *interval != definition->ResetInterval) {
        // Take a statistic that never reset, is weeks old and turns daily at 15:00. With its old
        // start, today's midnight would count as a passed boundary and the next call would raise
        // the version; starting at `now` puts the first reset at the coming midnight.
        definition->ResetInterval = *interval;
        // A new interval takes effect at its next boundary, not at one already passed.
        definition->VersionStarted = now;
    }
    tx.Statistics().PutDefinition(*definition);
    return *definition;
}

}  // namespace

Result<StatisticDefinitionRecord> StatisticService::CreateDefinition(std::string_view name,
                                                                     StatisticAggregation aggregation,
                                                                     StatisticResetInterval interval) const {
    if (Status check = CheckName(name); !check) return check.Error();
    DateTime now = clock.Now();
    return InTransaction<StatisticDefinitionRecord>(
        database, TransactionMode::ReadWrite,
        [&](Transaction& tx) { return CreateIn(tx, name, aggregation, interval, now); });
}

Result<StatisticDefinitionRecord> StatisticService::UpdateDefinition(
    std::string_view name, std::optional<StatisticAggregation> aggregation,
    std::optional<StatisticResetInterval> interval) const {
    if (Status check = CheckName(name); !check) return check.Error();
    DateTime now = clock.Now();
    return InTransaction<StatisticDefinitionRecord>(
        database, TransactionMode::ReadWrite,
        [&](Transaction& tx) { return UpdateIn(tx, name, aggregation, interval, now); });
}

// Creates the statistic or updates the existing one, where CreateDefinition would fail with
// StatisticNameConflict. It works in the caller's transaction, so several definitions can be
// committed as one unit, and the caller must end that transaction with a rollback if an error
// should undo them.
Result<StatisticDefinitionRecord> StatisticService::DefineIn(Transaction& tx, std::string_view name,
                                                             StatisticAggregation aggregation,
                                                             StatisticResetInterval interval) const {
    if (Status check = CheckName(name); !check) return check.Error();
    DateTime now = clock.Now();
    if (!tx.Statistics().FindDefinition(name)) return CreateIn(tx, name, aggregation, interval, now);
    return UpdateIn(tx, name, aggregation, interval, now);
}

Result<std::vector<StatisticDefinitionRecord>> StatisticService::ListDefinitions() const {
    using List = std::vector<StatisticDefinitionRecord>;
    DateTime now = clock.Now();
    return InTransaction<List>(database, TransactionMode::ReadOnly, [&](Transaction& tx) -> Result<List> {
        List list = tx.Statistics().ListDefinitions();
        // Lists the versions that an update at this instant would write to, without storing them.
        for (StatisticDefinitionRecord& d : list) RollForward(d, now);
        return list;
    });
}

Result<StatisticDefinitionRecord> StatisticService::IncrementVersion(std::string_view name) const {
    if (Status check = CheckName(name); !check) return check.Error();
    DateTime now = clock.Now();
    return InTransaction<StatisticDefinitionRecord>(
        database, TransactionMode::ReadWrite, [&](Transaction& tx) -> Result<StatisticDefinitionRecord> {
            auto definition = EffectiveDefinition(tx, name, now);
            if (!definition) return CoreError(ErrorKind::StatisticNotFound, "Statistic " + std::string(name) + " not found");
            // Comes on top of a rollover that is due: a daily statistic stored at version 4 with
            // midnight passed goes to 5 in EffectiveDefinition and to 6 here.
            definition->CurrentVersion += 1;
            // The schedule itself does not move: a daily statistic incremented at 15:00 rolls over
            // again at midnight, so this version lasts nine hours.
            definition->VersionStarted = now;
            tx.Statistics().PutDefinition(*definition);
            return *definition;
        });
}

}  // namespace Backend
