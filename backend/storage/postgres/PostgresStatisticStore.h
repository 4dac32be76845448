// PostgresStatisticStore: the PostgreSQL form of StatisticStore, on the connection of one transaction.
//
// Created by PostgresTransaction for the duration of one Database::Transact call.
#pragma once

#include "backend/storage/StatisticStore.h"

namespace Backend::Storage {

// Forward declarations are enough here because the class only holds references; the implementation
// includes the full types.
class PostgresConnection;
class PostgresWriteAnchors;

class PostgresStatisticStore final : public StatisticStore {
public:
    PostgresStatisticStore(PostgresConnection& connection, PostgresWriteAnchors& anchors)
        : connection(connection), anchors(anchors) {}

    std::optional<StatisticDefinitionRecord> FindDefinition(std::string_view name) override;
    std::vector<StatisticDefinitionRecord> ListDefinitions() override;
    // Inserts or overwrites by name. The write is queued, so returning does not mean it succeeded.
    void PutDefinition(const StatisticDefinitionRecord& definition) override;
    std::optional<StatisticValueRecord> FindValue(std::string_view playFabId, std::string_view name,
                                                  uint32_t version) override;
    std::vector<StatisticValueRecord> ListValues(std::string_view playFabId) override;
    void PutValue(const StatisticValueRecord& value) override;
    // `start` is the zero-based position of the first row and `count` the most rows returned.
    std::vector<LeaderboardRow> GetLeaderboard(std::string_view name, uint32_t version, int64_t start,
                                               int count) override;
    // Uses the value, update time and player id of the record passed in, not those stored for that
    // player.
    int64_t CountRankedBefore(const StatisticValueRecord& value) override;
    int64_t CountValues(std::string_view name, uint32_t version) override;

private:
    // Neither object is owned, so both must outlive the store.
    PostgresConnection& connection;
    PostgresWriteAnchors& anchors;
};

}  // namespace Backend::Storage
