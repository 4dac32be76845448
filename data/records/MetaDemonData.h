// MetaDemonData: one demon of the title (list "demons" of the title-data document "demons"):
// identity, rarity, clan, its three-tier tech tree and its by-level tables.
//
// Plain record; read-only after loading, any thread. Arrays described as by level are indexed by
// the demon's 0-based level; the level cap is the length of destructionA. `name` and
// `description` are localization keys.
#pragma once

#include <string>
#include <vector>

namespace InGameData {

struct MetaTechTierData {
    std::vector<int> techIds;  // techIDs offered by the tier

    template <class Self, class Visitor>
    static void VisitFields(Self& self, Visitor& v) {
        v.Field("techIds", self.techIds);
    }
};

struct MetaTechTreeData {
    std::vector<MetaTechTierData> tiers;

    template <class Self, class Visitor>
    static void VisitFields(Self& self, Visitor& v) {
        v.Field("tiers", self.tiers);
    }
};

struct MetaDemonData {
    int id = 0;
    std::string name;
    std::string description;
    int rarity = 0;  // Rarity: 0 Common, 1 Rare, 2 Epic, 3 Legendary
    int clanId = 0;  // DemonClans: -1 None, 0 destroyer, 1 corruptor, 2 wanderer
    MetaTechTreeData metaTechTree;
    std::vector<int> destructionA;
    std::vector<int> destructionB;
    std::vector<int> corruptionA;
    std::vector<int> corruptionB;
    std::vector<int> corruptionC;
    // Carried for the format; acceleration is priced from GlobalConfig.
    std::vector<int> timeFrames;
    std::vector<double> multipliersByFrame;
    std::vector<int> accelerateCost;
    std::vector<double> goldReward;  // gold per turn of service
    std::vector<int> heatDamage;     // heat added to the gate on summon
    std::vector<int> lifeTimes;      // minutes of one summon

    template <class Self, class Visitor>
    static void VisitFields(Self& self, Visitor& v) {
        v.Field("id", self.id);
        v.Field("name", self.name);
        v.Field("description", self.description);
        v.Field("rarity", self.rarity);
        v.Field("clanId", self.clanId);
        v.Field("metaTechTree", self.metaTechTree);
        v.Field("destructionA", self.destructionA);
        v.Field("destructionB", self.destructionB);
        v.Field("corruptionA", self.corruptionA);
        v.Field("corruptionB", self.corruptionB);
        v.Field("corruptionC", self.corruptionC);
        v.Field("timeFrames", self.timeFrames);
        v.Field("multipliersByFrame", self.multipliersByFrame);
        v.Field("accelerateCost", self.accelerateCost);
        v.Field("goldReward", self.goldReward);
        v.Field("heatDamage", self.heatDamage);
        v.Field("lifeTimes", self.lifeTimes);
    }
};

}  // namespace InGameData
