// MetaGoHData: one gate of hell of the title (list "goh" of the title-data document "goh"): its
// schedule (four dates), zones, slots, attack waves, gate techs and rewards.
//
// Plain record; read-only after loading, any thread. Date fields hold "yyyyMMddHHmm" texts; the
// reader rejects a present date that does not have that form, so a loaded record's non-empty
// dates always parse with DateSerializer. An empty date means the key was absent.
#pragma once

#include <string>
#include <vector>

#include "data/records/Rounding.h"

namespace InGameData {

struct MetaGoHSlotData {
    int minDemonLevel = 0;  // inclusive range of accepted demon levels
    int maxDemonLevel = 0;
    std::vector<int> bannedDemonIds;

    template <class Self, class Visitor>
    static void VisitFields(Self& self, Visitor& v) {
        v.Field("minDemonLevel", self.minDemonLevel);
        v.Field("maxDemonLevel", self.maxDemonLevel);
        v.Field("bannedDemonIds", self.bannedDemonIds);
    }
};

struct MetaGoHWaveData {
    std::vector<std::string> zones;  // zone ids attacked while the wave is current
    std::string timeStart;           // date

    template <class Self, class Visitor>
    static void VisitFields(Self& self, Visitor& v) {
        v.Field("zones", self.zones);
        v.Date("timeStart", self.timeStart);
    }
};

struct MetaGoHData {
    int id = 0;
    std::string name;
    std::string eventDescription;
    std::string zonesDescription;
    int rarity = 0;
    std::vector<std::string> zones;
    std::string timeCreate;
    std::string timeOpen;
    std::string timeClose;
    std::string timeDestroy;
    std::vector<MetaGoHSlotData> slots;
    std::vector<MetaGoHWaveData> waves;
    float corruptionLimitMultiplier = 0;  // cap = round-half-even(multiplier × GoHCorruptionLimit)
    int startingCorruption = 0;
    int startingHeat = 0;
    int heatCap = 1000;
    std::vector<std::string> rewards;  // catalog item ids: half, three quarters, all killed
    std::vector<int> techIds;          // gate techs in unlock order

    // The gate's corruption cap, computed in single precision.
    int CorruptionCap(int goHCorruptionLimit) const {
        return RoundHalfToEven(static_cast<double>(corruptionLimitMultiplier * static_cast<float>(goHCorruptionLimit)));
    }

    template <class Self, class Visitor>
    static void VisitFields(Self& self, Visitor& v) {
        v.Field("id", self.id);
        v.Field("name", self.name);
        v.Field("eventDescription", self.eventDescription);
        v.Field("zonesDescription", self.zonesDescription);
        v.Field("rarity", self.rarity);
        v.Field("zones", self.zones);
        v.Date("timeCreate", self.timeCreate);
        v.Date("timeOpen", self.timeOpen);
        v.Date("timeClose", self.timeClose);
        v.Date("timeDestroy", self.timeDestroy);
        v.Field("slots", self.slots);
        v.Field("waves", self.waves);
        v.Field("corruptionLimitMultiplier", self.corruptionLimitMultiplier);
        v.Field("startingCorruption", self.startingCorruption);
        v.Field("startingHeat", self.startingHeat);
        v.Field("heatCap", self.heatCap);
        v.Field("rewards", self.rewards);
        v.Field("techIds", self.techIds);
    }
};

}  // namespace InGameData
