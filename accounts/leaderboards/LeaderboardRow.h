// LeaderboardRow: one row of a board as the backend ranks it — the rank (0 for the top
// player), the player's display name as stored (possibly empty) and the statistic value.
//
// Plain value; any thread.
#pragma once

#include <string>

namespace Accounts {

struct LeaderboardRow {
    int position = 0;
    std::string player;
    int score = 0;

    bool operator==(const LeaderboardRow&) const = default;
};

}  // namespace Accounts
