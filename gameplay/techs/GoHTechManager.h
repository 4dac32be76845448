// GoHTechManager: the gate techs running on one gate. The gate's active stats are always its
// fresh stats with these techs applied in list order.
//
// One per gate; main thread. Holds the saved effect records until ApplyStoredEffectsData turns
// them into techs (once per load, when every gate and demon exists).
#pragma once

#include <cstdint>
#include <vector>

#include "data/records/TechEffectData.h"
#include "gameplay/techs/TechBase.h"
#include "gameplay/techs/TechList.h"

namespace Gameplay::Detail {

class GoHTechManager {
public:
    explicit GoHTechManager(std::vector<InGameData::TechEffectData> storedEffects = {})
        : storedEffects(std::move(storedEffects)) {}

    void ApplyStoredEffectsData(const ITechRestoreSource& source);
    void ApplyTech(GoHTech tech) { applied.Insert(std::move(tech)); }
    GoHStats ApplyTechEffects(const GoH& goh) const;
    void ApplyTechEffectsTo(GoHStats& stats) const;
    // Answers whether an effect's output may have changed or a tech went.
    bool AdvanceTurnCount() { return applied.AdvanceAndPrune(); }
    // The stats if `gohTechs` were added; nothing changes.
    GoHStats PreviewTechs(const std::vector<GoHTech>& gohTechs, const GoH& goh) const;
    // Until the stored records are restored they are what the manager holds, so a snapshot
    // taken before the restoration keeps them.
    std::vector<InGameData::TechEffectData> GetAppliedEffectsData() const {
        return restored ? applied.ToData() : storedEffects;
    }
    const std::vector<GoHTech>& AppliedTechs() const { return applied.Techs(); }
    bool HasTechs() const { return !applied.Empty(); }
    // See TechList::Revision.
    uint64_t Revision() const { return applied.Revision(); }

private:
    TechList<GoHTech> applied;
    std::vector<InGameData::TechEffectData> storedEffects;
    bool restored = false;
};

}  // namespace Gameplay::Detail
