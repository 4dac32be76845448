// MetaObjects: the meta registry. Wraps one load's meta data: one immutable description per
// demon, zone and gate, the tech and challenge definitions, and lookups into the global tuning.
//
// Built once per load by the data manager (nothing else builds one) on the main thread and
// read-only afterwards; the player registry and every live object built from it keep pointers
// into it, so it must outlive them.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/records/MetaData.h"
#include "gameplay/core/GameplayError.h"
#include "gameplay/demons/MetaDemon.h"
#include "gameplay/gates/MetaGoH.h"
#include "gameplay/zones/MetaMapZone.h"

namespace InGameData {

class MetaObjects {
public:
    // Builds techs, demons, zones and gates in this order. Fails (InvalidData) on a zone cell
    // name or a gate or wave date that cannot be parsed: such meta data cannot be played.
    static Gameplay::Result<std::unique_ptr<MetaObjects>> Build(MetaData metaData);
    MetaObjects(const MetaObjects&) = delete;
    MetaObjects& operator=(const MetaObjects&) = delete;

    const MetaData& metaData() const { return data; }
    const std::vector<MetaTechData>& MetaTechs() const { return data.techs; }
    const std::vector<const Gameplay::Detail::MetaDemon*>& MetaDemons() const { return demonViews; }
    const std::vector<const Gameplay::Detail::MetaMapZone*>& MetaMapZones() const { return zoneViews; }
    const std::vector<const Gameplay::Detail::MetaGoH*>& MetaGoHs() const { return gateViews; }
    const ChallengePool& challengePool() const { return data.challenges; }

    int GoHCorruptionLimit() const { return data.globalConfig.GoHCorruptionLimit; }
    // The default level table when the tuning has none.
    const DemonLevelData& DemonLevelUpCosts() const;
    const std::vector<int>& PlayerXPTiers() const { return data.globalConfig.playerXPTiers; }
    const std::optional<FloatingBarrelsData>& floatingBarrels() const { return data.globalConfig.floatingBarrels; }
    const std::optional<MapParticlesData>& mapParticles() const { return data.globalConfig.mapParticles; }
    const std::string& dailyChestRewardId() const { return data.globalConfig.dailyChestRewardId; }
    const std::vector<int>& challengeRarityWeights() const { return data.globalConfig.challengeRarityWeights; }
    const std::vector<int>& timeFrames() const { return data.globalConfig.timeFrames; }
    const std::vector<double>& multipliersByFrame() const { return data.globalConfig.multipliersByFrame; }
    const std::vector<double>& gohStatsMultipliers() const { return data.globalConfig.gohStatsMultipliers; }

    // The first effect with this id (techs in meta order, each tech's effects in order). Without
    // one it logs "Required Tech Effect Id not found: " + id and answers a fresh effect record.
    MetaTechEffectData GetMetaTechEffectData(int effectId) const;
    // The same lookup without a fallback: null when no tech defines the effect.
    const MetaTechEffectData* FindMetaTechEffectData(int effectId) const;
    const Gameplay::Detail::MetaGoH* GetMetaGoH(int metaGoHId) const;
    const Gameplay::Detail::MetaDemon* GetMetaDemon(int metaDemonId) const;

private:
    explicit MetaObjects(MetaData metaData) : data(std::move(metaData)) {}

    MetaData data;
    std::vector<std::unique_ptr<Gameplay::Detail::MetaDemon>> demons;
    std::vector<const Gameplay::Detail::MetaDemon*> demonViews;
    std::vector<std::unique_ptr<Gameplay::Detail::MetaMapZone>> zones;
    std::vector<const Gameplay::Detail::MetaMapZone*> zoneViews;
    std::vector<std::unique_ptr<Gameplay::Detail::MetaGoH>> gates;
    std::vector<const Gameplay::Detail::MetaGoH*> gateViews;
};

}  // namespace InGameData
