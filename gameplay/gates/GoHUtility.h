// GoHUtility: the attack computation, and the conversion of stored integers to a rarity.
//
// Stateless; main thread (the attack changes zones and the gate).
#pragma once

#include <vector>

#include "gameplay/demons/DemonEnums.h"

namespace Gameplay {
class DemonStats;
}

namespace Gameplay::Detail {
class GoH;
class MapZone;
}  // namespace Gameplay::Detail

namespace Gameplay::Detail::Utility {

class GoHUtility {
public:
    // n for 1..3, Common for anything else.
    static Gameplay::Rarity IntegerToRarity(int n);

    // One attack of a demon's `attackStats` on the zones of `targetGoh` named by `zoneIndices`
    // (their index among the gate's zones, -1: skipped), lasting `attackDuration` seconds, all in
    // single precision and in the order the terms are written:
    //   destruction = ((1 / ((mA + 1) + (mA + 1))) × (5 × dA)) × dur × 60
    //   corruption  = (((corr / 30) + cpA) × (1 / (cA + 1))) × dur × 30 × ((P − D) / P)^4
    //   kills       = ceil(destruction + corruption), capped at the zone's survivors
    // with mA, cA the zone's active military and culture A, corr the gate's active corruption
    // before this attack, P and D the zone's population and deaths. Then the gate's corruption
    // (active and base) grows by ceil((dur / 60) × cpA) within the active cap. Returns the kills
    // applied. Zones without population are skipped. An empty slot does not attack: its gate
    // publishes the attack without calling this.
    static int AttackWithDemonOnZoneIndices(GoH& targetGoh, const std::vector<int>& zoneIndices,
                                            const DemonStats& attackStats, float attackDuration);
};

}  // namespace Gameplay::Detail::Utility
