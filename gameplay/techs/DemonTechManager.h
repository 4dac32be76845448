// DemonTechManager: the demon techs running on one slot's demon. The slot's active stats are
// always the demon's base stats with these techs applied in list order.
//
// One per slot; main thread. Holds the saved effect records until ApplyStoredEffectsData turns
// them into techs (once per load, when every gate and demon exists).
#pragma once

#include <vector>

#include "data/records/TechEffectData.h"
#include "gameplay/demons/DemonStats.h"
#include "gameplay/techs/TechBase.h"
#include "gameplay/techs/TechList.h"

namespace Gameplay::Detail {

class DemonTechManager {
public:
    explicit DemonTechManager(std::vector<InGameData::TechEffectData> storedEffects = {})
        : storedEffects(std::move(storedEffects)) {}

    void ApplyStoredEffectsData(const ITechRestoreSource& source);
    void ApplyTech(DemonTech tech) { applied.Insert(std::move(tech)); }
    DemonStats ApplyTechEffects(const Demon& demon) const;
    void ApplyTechEffectsTo(DemonStats& stats) const;
    // Answers whether an effect's output may have changed or a tech went.
    bool AdvanceTechs1Turn() { return applied.AdvanceAndPrune(); }
    // The same with what the slot knows (see TechList::AdvanceAndPrune).
    bool AdvanceTechs1Turn(const GoH* slotGate, GoHState slotGateState, const Demon* servingDemon) {
        return applied.AdvanceAndPrune(slotGate, slotGateState, servingDemon);
    }
    // The stats if `demonTechs` were added; nothing changes.
    DemonStats PreviewTech(const Demon& demon, const std::vector<DemonTech>& demonTechs) const;
    // Until the stored records are restored they are what the manager holds, so a snapshot
    // taken before the restoration keeps them.
    std::vector<InGameData::TechEffectData> GetAppliedEffectsData() const {
        return restored ? applied.ToData() : storedEffects;
    }
    // Also forgets stored records not yet restored: they belonged to the demon that left.
    void RemoveTechs() {
        applied.Clear();
        storedEffects.clear();
        restored = true;
    }
    const std::vector<DemonTech>& AppliedTechs() const { return applied.Techs(); }
    bool HasTechs() const { return !applied.Empty(); }
    // No tech running and none waiting to be restored.
    bool IsEmpty() const { return applied.Empty() && storedEffects.empty(); }

private:
    TechList<DemonTech> applied;
    std::vector<InGameData::TechEffectData> storedEffects;
    bool restored = false;
};

}  // namespace Gameplay::Detail
