// GoHData: the saved state of one gate of hell: its slots, corruption, heat, deaths per zone,
// running gate techs, reward state, tech progress and fixed player level.
//
// Plain records; main thread.
#pragma once

#include <string>
#include <vector>

#include "data/records/TechEffectData.h"

namespace InGameData {

struct GoHSlotData {
    int currentDemon = 0;  // metaDemonId of the summoned demon; -1: empty slot
    int timeSinceSummon = 0;  // turns
    std::vector<TechEffectData> appliedEffects;

    template <class Self, class Visitor>
    static void VisitFields(Self& self, Visitor& v) {
        v.Field("currentDemon", self.currentDemon);
        v.Field("timeSinceSummon", self.timeSinceSummon);
        v.Field("appliedEffects", self.appliedEffects);
    }
};

struct GoHZoneData {
    std::string zoneId;
    int deaths = 0;

    template <class Self, class Visitor>
    static void VisitFields(Self& self, Visitor& v) {
        v.Field("zoneId", self.zoneId);
        v.Field("deaths", self.deaths);
    }
};

struct GoHData {
    int metaGohId = 0;
    std::vector<GoHSlotData> slots;
    int corruption = 0;
    int heat = 0;
    std::vector<GoHZoneData> zoneData;
    std::vector<TechEffectData> appliedEffects;
    bool rewardClaimed = false;
    int currentTechIndex = 0;
    int playerLevel = -1;  // -1: not fixed yet

    template <class Self, class Visitor>
    static void VisitFields(Self& self, Visitor& v) {
        v.Field("metaGohId", self.metaGohId);
        v.Field("slots", self.slots);
        v.Field("corruption", self.corruption);
        v.Field("heat", self.heat);
        v.Field("zoneData", self.zoneData);
        v.Field("appliedEffects", self.appliedEffects);
        v.Field("rewardClaimed", self.rewardClaimed);
        v.Field("currentTechIndex", self.currentTechIndex);
        v.Field("playerLevel", self.playerLevel);
    }
};

}  // namespace InGameData
