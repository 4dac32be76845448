// VisualLeaderboardRow: the texts of one shown row — rank and score as decimal texts, the
// player's name as given.
//
// Plain value; main thread only.
#pragma once

#include <string>

namespace Accounts {

struct VisualLeaderboardRow {
    std::string Position;
    std::string Player;
    std::string Score;

    void SetData(int position, const std::string& player, int score) {
        Position = std::to_string(position);
        Player = player;
        Score = std::to_string(score);
    }
    bool operator==(const VisualLeaderboardRow&) const = default;
};

}  // namespace Accounts
