// MetaTechData: one tech (list "techs" of the title-data document "techs") with its effects.
//
// Plain record; read-only after loading, any thread. Effect ids are unique over all techs: saved
// running effects refer to them. The mana price charged is the first effect's techCost.
#pragma once

#include <string>
#include <vector>

namespace InGameData {

struct MetaTechEffectData {
    int effectId = 0;
    int techCost = 0;
    int targetType = 0;         // TechTargetType 0…11
    int applicationMethod = 1;  // TechApplicationMethod: 0 constant, 1 additive, 2 factor
    int effectFrequency = 0;    // turns between two growths of the accumulated value
    int durationInTurns = 60;   // 0: without end
    float baseEffectValue = 3;
    int techEffectType = 0;  // DemonStatsType for demon targets, GoHStatsType for the gate

    template <class Self, class Visitor>
    static void VisitFields(Self& self, Visitor& v) {
        v.Field("effectId", self.effectId);
        v.Field("techCost", self.techCost);
        v.Field("targetType", self.targetType);
        v.Field("applicationMethod", self.applicationMethod);
        v.Field("effectFrequency", self.effectFrequency);
        v.Field("durationInTurns", self.durationInTurns);
        v.Field("baseEffectValue", self.baseEffectValue);
        v.Field("techEffectType", self.techEffectType);
    }
};

struct MetaTechData {
    int techID = 0;
    int techCost = 0;  // carried; the price is the first effect's techCost
    std::vector<MetaTechEffectData> techEffects;
    bool ownedBySource = false;
    std::string description;
    std::string name = "Default Tech Name";

    template <class Self, class Visitor>
    static void VisitFields(Self& self, Visitor& v) {
        v.Field("techID", self.techID);
        v.Field("techCost", self.techCost);
        v.Field("techEffects", self.techEffects);
        v.Field("ownedBySource", self.ownedBySource);
        v.Field("description", self.description);
        v.Field("name", self.name);
    }
};

}  // namespace InGameData
