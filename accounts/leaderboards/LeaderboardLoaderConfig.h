// LeaderboardLoaderConfig: what to load of one board — the statistic (and period), where the
// top rows start and how many, and how many rows around the player.
//
// Plain value; any thread. Positions are the backend's ranks, which start at 0 for the top
// player: a start of 0 includes the leader.
#pragma once

#include <optional>
#include <string>

namespace Accounts {

struct LeaderboardLoaderConfig {
    static constexpr int DefaultTopRowsStartingPosition = 0;
    static constexpr int DefaultTopRowsCount = 30;
    static constexpr int DefaultRowsAroundPlayerCount = 1;

    std::string statName;
    std::optional<int> statVersion;
    int topRowsStartingPosition = DefaultTopRowsStartingPosition;
    int topRowsCount = DefaultTopRowsCount;
    int rowsAroundPlayerCount = DefaultRowsAroundPlayerCount;
};

}  // namespace Accounts
