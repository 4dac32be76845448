/*
 * Computes a gate's stats by running its fresh stats through the held techs in list order, and
 * turns saved effect records into those techs.
 */
#include "gameplay/techs/GoHTechManager.h"

#include "gameplay/gates/GoHStats.h"

namespace Gameplay::Detail {

void GoHTechManager::ApplyStoredEffectsData(const ITechRestoreSource& source) {
    applied.Restore(storedEffects, source);
    storedEffects.clear();
    // Set even when there were no records, so that GetAppliedEffectsData reports the live techs
    // from now on.
    restored = true;
}

GoHStats GoHTechManager::ApplyTechEffects(const GoH& goh) const {
    GoHStats stats(goh);
    ApplyTechEffectsTo(stats);
    return stats;
}

void GoHTechManager::ApplyTechEffectsTo(GoHStats& stats) const {
    for (const GoHTech& tech : applied.Techs()) tech.ApplyTo(stats);
}

GoHStats GoHTechManager::PreviewTechs(const std::vector<GoHTech>& gohTechs, const GoH& goh) const {
    // A copy, so the preview changes neither the running techs nor the gate.
    std::vector<GoHTech> techs = applied.Techs();
    for (const GoHTech& tech : gohTechs) TechList<GoHTech>::InsertByPriority(techs, tech);
    GoHStats stats(goh);
    for (const GoHTech& tech : techs) tech.ApplyTo(stats);
    return stats;
}

}  // namespace Gameplay::Detail
