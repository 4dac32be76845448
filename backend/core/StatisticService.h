// StatisticService: player statistics, their definitions and versions, and leaderboards.
//
// A statistic with a reset interval starts a new version at each UTC boundary: the top of the
// hour, midnight, Monday 00:00 (Week), the 1st of the month 00:00 (Month). The new version
// starts empty; old versions stay readable by number. The roll-over is stored by the first
// write after a boundary; reads before that already serve the new (empty) version. Writing a
// statistic that has no definition creates one (Last, Never). Thread-safe.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/core/Result.h"
#include "backend/storage/StatisticStore.h"

namespace Backend {

namespace Storage {
class Database;
class Transaction;
}
class Clock;
struct BackendSettings;

struct StatisticUpdateRequest {
    std::string Name;
    int32_t Value = 0;
    std::optional<uint32_t> Version;  // the version the client read; must be current
};

struct PlayerStatistic {
    std::string Name;
    int32_t Value = 0;
    uint32_t Version = 0;
};

struct StatisticNameVersion {
    std::string Name;
    uint32_t Version = 0;
};

struct LeaderboardPage {
    std::vector<Storage::LeaderboardRow> Rows;
    uint32_t Version = 0;
    std::optional<Utility::DateTime> NextReset;  // nullopt for statistics that never reset
};

class StatisticService {
public:
    static constexpr int MaxLeaderboardRows = 100;
    static constexpr int DefaultLeaderboardRows = 10;

    StatisticService(Storage::Database& database, const Clock& clock, const BackendSettings& settings);

    // All updates in one transaction. `fromClient`: refused unless client writes are allowed.
    Status UpdatePlayerStatistics(std::string_view playFabId, const std::vector<StatisticUpdateRequest>& updates,
                                  bool fromClient) const;
    // `names` absent and `nameVersions` empty: every statistic the player has in its current
    // version.
    Result<std::vector<PlayerStatistic>> GetPlayerStatistics(std::string_view playFabId,
                                                             const std::optional<std::vector<std::string>>& names,
                                                             const std::vector<StatisticNameVersion>& nameVersions) const;
    // `count` in 1…MaxLeaderboardRows.
    Result<LeaderboardPage> GetLeaderboard(std::string_view name, int64_t startPosition, int count,
                                           std::optional<uint32_t> version) const;
    // A window of `count` rows around the player (the player centred where possible). A player
    // without a value appears after the last ranked row with value 0.
    Result<LeaderboardPage> GetLeaderboardAroundPlayer(std::string_view name, std::string_view playFabId, int count,
                                                       std::optional<uint32_t> version) const;

    Result<Storage::StatisticDefinitionRecord> CreateDefinition(std::string_view name,
                                                                Storage::StatisticAggregation aggregation,
                                                                Storage::StatisticResetInterval interval) const;
    Result<Storage::StatisticDefinitionRecord> UpdateDefinition(
        std::string_view name, std::optional<Storage::StatisticAggregation> aggregation,
        std::optional<Storage::StatisticResetInterval> interval) const;
    // Within a caller's transaction (content import): creates the definition, or updates the
    // one of that name.
    Result<Storage::StatisticDefinitionRecord> DefineIn(Storage::Transaction& tx, std::string_view name,
                                                        Storage::StatisticAggregation aggregation,
                                                        Storage::StatisticResetInterval interval) const;
    Result<std::vector<Storage::StatisticDefinitionRecord>> ListDefinitions() const;
    // Starts a new version now; returns the definition with the new current version.
    Result<Storage::StatisticDefinitionRecord> IncrementVersion(std::string_view name) const;

    // Start of the reset period containing `now` (MinValue for Never).
    static Utility::DateTime PeriodStart(Storage::StatisticResetInterval interval, Utility::DateTime now);
    static std::optional<Utility::DateTime> NextReset(Storage::StatisticResetInterval interval, Utility::DateTime now);

private:
    Storage::Database& database;
    const Clock& clock;
    const BackendSettings& settings;
};

}  // namespace Backend
