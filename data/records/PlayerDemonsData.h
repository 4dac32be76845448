// PlayerDemonsData: the value of the user-data key "gameDataA": everything of PlayerGameData
// except the gates, in the saved key order.
//
// Plain record; main thread.
#pragma once

#include "data/records/PlayerGameData.h"

namespace InGameData {

struct PlayerDemonsData {
    PlayerStats playerStats;
    std::vector<DemonData> demons;
    ChallengeManagerData activeChallengeManagerData;
    DailyChestData dailyChestData;
    std::vector<ZoneData> zones;
    std::string lastSaveDate;
    std::optional<std::string> lastTurnDate;  // written only when known
    int ftueState = 0;

    PlayerDemonsData() = default;
    explicit PlayerDemonsData(const PlayerGameData& data)
        : playerStats(data.playerStats),
          demons(data.demons),
          activeChallengeManagerData(data.activeChallengeManagerData),
          dailyChestData(data.dailyChestData),
          zones(data.zones),
          lastSaveDate(data.lastSaveDate),
          lastTurnDate(data.lastTurnDate),
          ftueState(data.ftueState) {}

    template <class Self, class Visitor>
    static void VisitFields(Self& self, Visitor& v) {
        v.Field("playerStats", self.playerStats);
        v.Field("demons", self.demons);
        v.Field("activeChallengeManagerData", self.activeChallengeManagerData);
        v.Field("dailyChestData", self.dailyChestData);
        v.Field("zones", self.zones);
        v.Field("lastSaveDate", self.lastSaveDate);
        v.Field("lastTurnDate", self.lastTurnDate);
        v.Field("ftueState", self.ftueState);
    }
};

}  // namespace InGameData
