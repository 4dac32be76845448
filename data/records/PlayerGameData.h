// PlayerGameData: the player's whole progress in memory. It is never written as one JSON value:
// the save splits it into PlayerDemonsData ("gameDataA") and PlayerGoHData segments of five gates
// ("gohData_<n>"), see UserDataLayout.
//
// Plain record; main thread. A default-constructed record is a new player.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/records/ChallengeManagerData.h"
#include "data/records/DailyChestData.h"
#include "data/records/DemonData.h"
#include "data/records/GoHData.h"
#include "data/records/PlayerStats.h"
#include "data/records/ZoneData.h"

namespace InGameData {

struct PlayerGameData {
    PlayerStats playerStats;
    std::vector<DemonData> demons;
    std::vector<GoHData> goh;
    std::vector<ZoneData> zones;  // written, not read back
    ChallengeManagerData activeChallengeManagerData;
    DailyChestData dailyChestData;
    // Game-clock date of the snapshot. Empty or malformed reads as the earliest date: a save from a
    // broken clock must still load, so this one date is not validated by the reader.
    std::string lastSaveDate;
    // The end of the last turn the record holds, "yyyyMMddHHmmss": the clock resumes from it
    // (lastSaveDate keeps minutes only, too coarse for turns shorter than a minute). Absent in
    // saves made before it existed; those resume from lastSaveDate.
    std::optional<std::string> lastTurnDate;
    int ftueState = 0;
};

}  // namespace InGameData
