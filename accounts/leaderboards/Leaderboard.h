// Leaderboard: one loaded board — its top rows and the rows around the player, in the order
// the backend returned them, with the statistic it ranks and the name it is shown under.
//
// Plain value; any thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "accounts/leaderboards/LeaderboardRow.h"

namespace Accounts {

struct Leaderboard {
    std::vector<LeaderboardRow> topRows;
    std::vector<LeaderboardRow> rowsAroundPlayer;
    std::string statName;
    std::string displayName;
    std::optional<int> version;  // none: the statistic's current period
};

}  // namespace Accounts
