#include "gameplay/gates/GoHUtility.h"

#include <cstdint>

#include "gameplay/core/SimMath.h"
#include "gameplay/demons/DemonStats.h"
#include "gameplay/gates/GoH.h"

namespace Gameplay::Detail::Utility {

Gameplay::Rarity GoHUtility::IntegerToRarity(int n) {
    return n >= 1 && n <= 3 ? static_cast<Gameplay::Rarity>(n) : Gameplay::Rarity::Common;
}

namespace {

// The kills of one zone, as the formula writes them, with the terms that are the same for every
// zone of the attack (5 × dA, (corr / 30) + cpA) and the zone's reciprocals computed ahead.
inline int ZoneKills(const MapZone& zone, const MapZoneStats& zs, float destructionScale, float corruptionScale, float dur) {
    const int population = zone.Population();
    if (population <= 0) return 0;  // nobody to kill; the survivor share would be 0 / 0
    const float destruction = ((zs.DestructionShare() * destructionScale) * dur) * 60.0f;
    const float survivors = static_cast<float>(population - zone.Deaths()) / static_cast<float>(population);
    const float corruption = (((corruptionScale * zs.CorruptionShare()) * dur) * 30.0f) * Pow4(survivors);
    return CeilToInt(destruction + corruption);
}

// The corruption the attack adds, to the active stats and to the gate, within the active cap.
inline void AddCorruption(GoH& gate, GoHStats& active, int cpA, float dur) {
    const int gain = CeilToInt((dur / 60.0f) * static_cast<float>(cpA));
    active.SetCorruption(SaturateToInt(static_cast<int64_t>(active.Corruption()) + gain));
    const int64_t gateCorruption = static_cast<int64_t>(gate.Corruption()) + gain;
    gate.SetCorruption(ClampInt(SaturateToInt(gateCorruption), 0, active.CorruptionCap()));
}

}  // namespace

int GoHUtility::AttackWithDemonOnZoneIndices(GoH& targetGoh, const std::vector<int>& zoneIndices,
                                             const DemonStats& attackStats, float attackDuration) {
    GoHStats& active = targetGoh.GoHActiveStats();
    const std::vector<MapZone*>& zones = targetGoh.MapZones();
    const int64_t dA = attackStats.DestructionA();
    const int cpA = attackStats.CorruptionA();
    const float corr = static_cast<float>(active.Corruption());
    const float destructionScale = static_cast<float>(5 * dA);
    const float corruptionScale = (corr / 30.0f) + static_cast<float>(cpA);
    int total = 0;
    for (int index : zoneIndices) {
        if (index < 0) continue;
        MapZone& zone = *zones[static_cast<size_t>(index)];
        total += zone.ApplyKills(ZoneKills(zone, active.ZoneStats()[static_cast<size_t>(index)], destructionScale,
                                           corruptionScale, attackDuration));
    }
    AddCorruption(targetGoh, active, cpA, attackDuration);
    return total;
}

}  // namespace Gameplay::Detail::Utility
