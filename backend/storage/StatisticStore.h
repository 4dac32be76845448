// StatisticStore: statistic definitions, per-player values per statistic version, and the
// ranked reads behind leaderboards.
//
// Used only inside Database::Transact. Ranking order, the same for every read here: Value
// descending, then Updated ascending (who reached the value first ranks higher), then PlayFabId
// ascending. Positions are 0-based indexes in that order, so tied values get distinct,
// consecutive positions. Failures throw StorageError.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/storage/StorageTypes.h"
#include "engine/core/DateTime.h"

namespace Backend::Storage {

struct StatisticDefinitionRecord {
    std::string Name;
    StatisticAggregation Aggregation = StatisticAggregation::Last;
    StatisticResetInterval ResetInterval = StatisticResetInterval::Never;
    uint32_t CurrentVersion = 0;
    Utility::DateTime VersionStarted;   // when CurrentVersion became current
};

struct StatisticValueRecord {
    std::string PlayFabId;
    std::string Name;
    uint32_t Version = 0;
    int32_t Value = 0;
    Utility::DateTime Updated;          // when Value last changed
};

struct LeaderboardRow {
    int64_t Position = 0;
    std::string PlayFabId;
    std::string DisplayName;            // the account's display name; empty: none
    int32_t Value = 0;
};

class StatisticStore {
public:
    virtual ~StatisticStore() = default;

    virtual std::optional<StatisticDefinitionRecord> FindDefinition(std::string_view name) = 0;
    // Ordered by name.
    virtual std::vector<StatisticDefinitionRecord> ListDefinitions() = 0;
    // Inserts or replaces the definition with the same name.
    virtual void PutDefinition(const StatisticDefinitionRecord& definition) = 0;

    virtual std::optional<StatisticValueRecord> FindValue(std::string_view playFabId, std::string_view name,
                                                          uint32_t version) = 0;
    // Every value of the player, every statistic and version; ordered by name, then version.
    virtual std::vector<StatisticValueRecord> ListValues(std::string_view playFabId) = 0;
    // Inserts or replaces the value with the same (PlayFabId, Name, Version).
    virtual void PutValue(const StatisticValueRecord& value) = 0;

    // Rows at positions [start, start + count) of the ranking of (name, version).
    virtual std::vector<LeaderboardRow> GetLeaderboard(std::string_view name, uint32_t version, int64_t start,
                                                       int count) = 0;
    // Position the value would have in the ranking of (value.Name, value.Version): the number of
    // stored values that rank strictly before it.
    virtual int64_t CountRankedBefore(const StatisticValueRecord& value) = 0;
    virtual int64_t CountValues(std::string_view name, uint32_t version) = 0;
};

}  // namespace Backend::Storage
