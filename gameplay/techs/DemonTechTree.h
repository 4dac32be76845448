// DemonTechTree: a demon's tiers of tech cards and the techs it has used during its current
// summon. A tier opens once every earlier tier has at least one used tech.
//
// One per demon, owned by it; main thread. The cards must outlive it. Usage is cleared at every
// summon and unsummon, so techs belong to one summon.
#pragma once

#include <vector>

#include "data/records/MetaDemonData.h"
#include "gameplay/techs/TechEnums.h"

namespace Gameplay {
class TechCard;
struct DemonCard;
}  // namespace Gameplay

namespace Gameplay::Detail {

class Demon;
class GoH;

class DemonTechTree {
public:
    // Tier entries naming no card are logged ("Tech Card with id not found: …") and skipped;
    // cards whose id is in `usedTechs` count as used.
    DemonTechTree(const InGameData::MetaTechTreeData& metaTreeData, const std::vector<TechCard*>& techCards,
                  const std::vector<int>& usedTechs);

    int TierCount() const { return static_cast<int>(tiers.size()); }
    // Precondition: 0 <= index < TierCount().
    const std::vector<TechCard*>& Tier(int index) const { return tiers[static_cast<size_t>(index)]; }
    const std::vector<TechCard*>& UsedTechs() const { return usedTechs; }

    // Applies a bought tech in the gate where the demon serves and records it as used. Without a
    // gate it logs "Tried to apply a tech to an unsummoned Demon, GoH == null" and does nothing.
    void ApplyTech(TechCard& tech, GoH* targetGoH, const DemonCard* sourceDemon);
    void ApplyTech(TechCard& tech, GoH* targetGoH, Demon* sourceDemon);

    TechSlotState GetTechSlotState(const TechCard& targetTech) const;
    // 1-based tier holding the card, 0 when no tier does.
    int GetTechTire(const TechCard& tech) const;
    void ResetTreeState() { usedTechs.clear(); }
    std::vector<int> GetUsedTechsIds() const;

private:
    std::vector<std::vector<TechCard*>> tiers;
    std::vector<TechCard*> usedTechs;
};

}  // namespace Gameplay::Detail
