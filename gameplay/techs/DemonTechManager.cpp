/*
 * Computes a demon's stats by running its base stats through the held techs in list order, and
 * turns saved effect records into those techs.
 */
#include "gameplay/techs/DemonTechManager.h"

namespace Gameplay::Detail {

void DemonTechManager::ApplyStoredEffectsData(const ITechRestoreSource& source) {
    applied.Restore(storedEffects, source);
    storedEffects.clear();
    // From here on GetAppliedEffectsData writes out the live techs instead of the saved records.
    restored = true;
}

DemonStats DemonTechManager::ApplyTechEffects(const Demon& demon) const {
    DemonStats stats(demon);
    ApplyTechEffectsTo(stats);
    return stats;
}

void DemonTechManager::ApplyTechEffectsTo(DemonStats& stats) const {
    for (const DemonTech& tech : applied.Techs()) tech.ApplyTo(stats);
}

DemonStats DemonTechManager::PreviewTech(const Demon& demon, const std::vector<DemonTech>& demonTechs) const {
    // A copy, so the preview leaves the running techs alone.
    std::vector<DemonTech> techs = applied.Techs();
    for (const DemonTech& tech : demonTechs) TechList<DemonTech>::InsertByPriority(techs, tech);
    DemonStats stats(demon);
    for (const DemonTech& tech : techs) tech.ApplyTo(stats);
    return stats;
}

}  // namespace Gameplay::Detail
