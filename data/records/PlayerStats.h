// PlayerStats: the player's level, experience and lifetime counters, saved with the player data.
//
// Plain record; main thread.
#pragma once

#include <cstdint>

namespace InGameData {

struct PlayerStats {
    int scoreWeekly = 0;   // sent as the statistic "score"
    int scoreAllTime = 0;  // sent as the statistic "scoreAllTime"
    int playerLevel = 0;
    int playerXP = 0;
    uint64_t soulsCollected = 0;  // sum of all kills
    int gohsAnihilated = 0;

    template <class Self, class Visitor>
    static void VisitFields(Self& self, Visitor& v) {
        v.Field("scoreWeekly", self.scoreWeekly);
        v.Field("scoreAllTime", self.scoreAllTime);
        v.Field("playerLevel", self.playerLevel);
        v.Field("playerXP", self.playerXP);
        v.Field("soulsCollected", self.soulsCollected);
        v.Field("gohsAnihilated", self.gohsAnihilated);
    }
};

}  // namespace InGameData
