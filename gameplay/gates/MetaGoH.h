// MetaGoH: the immutable description and schedule of one gate: its four dates, zones, slots,
// waves, gate techs, rewards and caps.
//
// Built once per load by the meta registry from the gate record and the global corruption
// limit; shared by the gate's GoH; main thread. The schedule state and the current wave follow
// from the game clock's CurrentDate, so a replayed turn sees the schedule of its own time.
#pragma once

#include <string>
#include <vector>

#include "data/records/MetaGoHData.h"
#include "engine/core/DateTime.h"
#include "gameplay/core/GameplayError.h"
#include "gameplay/gates/GoHEnums.h"
#include "gameplay/gates/MetaGoHSlot.h"

namespace Gameplay::Detail {

struct MetaGoHWave {
    std::vector<std::string> zones;
    ::Utility::DateTime timeStart;
};

class MetaGoH {
public:
    // Fails (InvalidData) when one of the four dates or a wave's start is not "yyyyMMddHHmm".
    static Result<MetaGoH> Create(const InGameData::MetaGoHData& data, int goHCorruptionLimit);

    int MetaGoHId() const { return metaGoHId; }
    const std::string& Name() const { return name; }
    const std::string& EventDescription() const { return eventDescription; }
    const std::string& MapDescription() const { return mapDescription; }
    int Rarity() const { return rarity; }
    const std::vector<MetaGoHSlot>& Slots() const { return slots; }
    const std::vector<std::string>& mapZonesIds() const { return zoneIds; }
    ::Utility::DateTime TimeCreate() const { return timeCreate; }
    ::Utility::DateTime TimeOpen() const { return timeOpen; }
    ::Utility::DateTime TimeClose() const { return timeClose; }
    ::Utility::DateTime TimeDestroy() const { return timeDestroy; }
    const std::vector<MetaGoHWave>& waves() const { return waveList; }
    const std::vector<int>& GoHTechIds() const { return gohTechIds; }
    const std::vector<std::string>& RewardIds() const { return rewardIds; }
    int StartingCorruption() const { return startingCorruption; }
    int StartingHeat() const { return startingHeat; }
    int HeatCap() const { return heatCap; }
    int CorruptionCap() const { return corruptionCap; }

    // The schedule alone: destroyed, else closed, else open, else created once each date has
    // passed (is at or before the clock's CurrentDate), else queued.
    GoHState State() const;
    GoHState StateAt(::Utility::DateTime now) const;
    // Index of the wave with the latest passed start (the first listed on equal starts), or -1.
    int CurrentWaveIndexAt(::Utility::DateTime now) const;
    // A copy of the current wave's zone ids; empty before the first wave starts.
    std::vector<std::string> GetWaveZoneIds() const;

private:
    MetaGoH() = default;

    int metaGoHId = 0;
    std::string name;
    std::string eventDescription;
    std::string mapDescription;
    int rarity = 0;
    std::vector<MetaGoHSlot> slots;
    std::vector<std::string> zoneIds;
    ::Utility::DateTime timeCreate;
    ::Utility::DateTime timeOpen;
    ::Utility::DateTime timeClose;
    ::Utility::DateTime timeDestroy;
    std::vector<MetaGoHWave> waveList;
    std::vector<int> gohTechIds;
    std::vector<std::string> rewardIds;
    int startingCorruption = 0;
    int startingHeat = 0;
    int heatCap = 0;
    int corruptionCap = 0;
};

}  // namespace Gameplay::Detail
