// GlobalConfig: the title's global tuning (title-data key "globalConfig"): data-version gates,
// the gates' base corruption cap, demon level costs, player XP tiers, map decorations, challenge
// rarity weights, acceleration pricing and the level-scaling polynomial of zone stats.
//
// Plain records; filled by the meta-data reader, read-only afterwards, any thread. Nested records
// whose default is "none" are optional: an absent key stays absent and is not written back.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/records/DemonLevelData.h"

namespace InGameData {

struct FloatingBarrelsData {
    std::vector<int> frequencyRange;  // [min, max) seconds between two airplane waves
    int secondsBetweenAirplanes = 0;
    std::vector<int> segmentsByLevel;  // ascending player-level bounds selecting the reward tier

    template <class Self, class Visitor>
    static void VisitFields(Self& self, Visitor& v) {
        v.Field("frequencyRange", self.frequencyRange);
        v.Field("secondsBetweenAirplanes", self.secondsBetweenAirplanes);
        v.Field("segmentsByLevel", self.segmentsByLevel);
    }
};

struct MapParticlesData {
    std::vector<float> delayBetweenParticles;  // [min, max] seconds
    float delayBetweenTurns = 0;
    int particlesPerTurn = 0;

    template <class Self, class Visitor>
    static void VisitFields(Self& self, Visitor& v) {
        v.Field("delayBetweenParticles", self.delayBetweenParticles);
        v.Field("delayBetweenTurns", self.delayBetweenTurns);
        v.Field("particlesPerTurn", self.particlesPerTurn);
    }
};

struct GlobalConfig {
    static inline const std::vector<int> DefaultPlayerXPTiers{10,   20,   40,   70,   110,  160,  260,  380, 550,
                                                              900,  1500, 2200, 3000, 4000, 5000, 6200, 7500};

    int minPlayfabVersionAllowed = -1;
    int currentPlayfabVersion = -1;
    int playFabVersionUnderMaintenance = -1;
    int GoHCorruptionLimit = 0;
    std::optional<DemonLevelData> demonLevelCosts;
    std::vector<int> playerXPTiers = DefaultPlayerXPTiers;
    std::optional<FloatingBarrelsData> floatingBarrels;
    std::optional<MapParticlesData> mapParticles;
    std::string dailyChestRewardId;
    std::vector<int> challengeRarityWeights;
    std::vector<int> timeFrames;            // minutes, ascending
    std::vector<double> multipliersByFrame;  // rubies per minute inside each time frame
    std::vector<double> gohStatsMultipliers;  // c0, c1, c2 … of the level polynomial

    template <class Self, class Visitor>
    static void VisitFields(Self& self, Visitor& v) {
        v.Field("minPlayfabVersionAllowed", self.minPlayfabVersionAllowed);
        v.Field("currentPlayfabVersion", self.currentPlayfabVersion);
        v.Field("playFabVersionUnderMaintenance", self.playFabVersionUnderMaintenance);
        v.Field("GoHCorruptionLimit", self.GoHCorruptionLimit);
        v.Field("demonLevelCosts", self.demonLevelCosts);
        v.Field("playerXPTiers", self.playerXPTiers);
        v.Field("floatingBarrels", self.floatingBarrels);
        v.Field("mapParticles", self.mapParticles);
        v.Field("dailyChestRewardId", self.dailyChestRewardId);
        v.Field("challengeRarityWeights", self.challengeRarityWeights);
        v.Field("timeFrames", self.timeFrames);
        v.Field("multipliersByFrame", self.multipliersByFrame);
        v.Field("gohStatsMultipliers", self.gohStatsMultipliers);
    }
};

}  // namespace InGameData
