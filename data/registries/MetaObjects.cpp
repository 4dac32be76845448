/*
 * Builds the registry of immutable descriptions from one load's meta data and answers lookups by
 * id. Build first moves the data into the registry, then creates demons, zones and gates from the
 * records stored there, keeping an owning list and a parallel list of raw pointers for each kind.
 * The lookups are linear scans in which the first match wins.
 */
#include "data/registries/MetaObjects.h"

#include <string>

#include "gameplay/core/GameplayLog.h"

namespace InGameData {

Gameplay::Result<std::unique_ptr<MetaObjects>> MetaObjects::Build(MetaData metaData) {
    // make_unique cannot reach the private constructor. The data must be in its final place before
    // the loops run, because the demons are given addresses inside it.
    std::unique_ptr<MetaObjects> registry(new MetaObjects(std::move(metaData)));
    const MetaData& data = registry->data;
    for (const MetaDemonData& demon : data.demons) {
        registry->demons.push_back(std::make_unique<Gameplay::Detail::MetaDemon>(&demon));
        // The view points at the heap object, which stays put when the owning vector grows.
        registry->demonViews.push_back(registry->demons.back().get());
    }
    for (const MetaZoneData& zone : data.zones) {
        auto built = Gameplay::Detail::MetaMapZone::Create(zone);
        // One bad zone fails the whole build, and the unique_ptr frees what was built so far.
        if (!built) return built.Error();
        registry->zones.push_back(std::make_unique<Gameplay::Detail::MetaMapZone>(std::move(built.Value())));
        registry->zoneViews.push_back(registry->zones.back().get());
    }
    for (const MetaGoHData& gate : data.goh) {
        auto built = Gameplay::Detail::MetaGoH::Create(gate, data.globalConfig.GoHCorruptionLimit);
        if (!built) return built.Error();
        registry->gates.push_back(std::make_unique<Gameplay::Detail::MetaGoH>(std::move(built.Value())));
        registry->gateViews.push_back(registry->gates.back().get());
    }
    return registry;
}

const DemonLevelData& MetaObjects::DemonLevelUpCosts() const {
    // A reference is returned, so the fallback needs static storage to outlive the call.
    static const DemonLevelData defaults;
    return data.globalConfig.demonLevelCosts ? *data.globalConfig.demonLevelCosts : defaults;
}

const MetaTechEffectData* MetaObjects::FindMetaTechEffectData(int effectId) const {
    for (const MetaTechData& tech : data.techs)
        for (const MetaTechEffectData& effect : tech.techEffects)
            if (effect.effectId == effectId) return &effect;
    return nullptr;
}

// Returns a copy, since the fallback record is a temporary that no reference could outlive.
MetaTechEffectData MetaObjects::GetMetaTechEffectData(int effectId) const {
    if (const MetaTechEffectData* effect = FindMetaTechEffectData(effectId)) return *effect;
    Gameplay::GameplayLog::Error("Required Tech Effect Id not found: " + std::to_string(effectId));
    return MetaTechEffectData{};
}

const Gameplay::Detail::MetaGoH* MetaObjects::GetMetaGoH(int metaGoHId) const {
    for (const auto* gate : gateViews)
        if (gate->MetaGoHId() == metaGoHId) return gate;
    return nullptr;
}

const Gameplay::Detail::MetaDemon* MetaObjects::GetMetaDemon(int metaDemonId) const {
    for (const auto* demon : demonViews)
        if (demon->MetaDemonId() == metaDemonId) return demon;
    return nullptr;
}

}  // namespace InGameData
