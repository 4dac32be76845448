#include "gameplay/gates/GoHUtility.h"

#include <cstdint>

#include "gameplay/core/SimMath.h"
#include "gameplay/demons/DemonStats.h"
#include "gameplay/gates/GoH.h"

namespace Gameplay::Detail::Utility {

Gameplay::Rarity GoHUtility::IntegerToRarity(int n) {
    return n >= 1 && n <= 3 ? static_cast<Gameplay::Rarity>(n) : Gameplay::Rarity::Common;
}

int GoHUtility::AttackWithDemon(GoH& targetGoh, const std::vector<MapZone*>& currentZones,
                                const DemonStats& attackStats, float attackDuration) {
    GoHStats& active = targetGoh.GoHActiveStats();
    const float dur = attackDuration;
    const int64_t dA = attackStats.DestructionA();
    const int cpA = attackStats.CorruptionA();
    const float corr = static_cast<float>(active.Corruption());
    int total = 0;
    for (MapZone* zone : currentZones) {
        if (zone == nullptr) continue;
        const MapZoneStats* zs = targetGoh.GetActiveZoneStats(*zone);
        if (zs == nullptr) continue;
        const int64_t mA = zs->MilitaryA();
        const int64_t cA = zs->CultureA();
        const int population = zone->Population();
        const int deaths = zone->Deaths();
        if (population <= 0) continue;  // nobody to kill; the survivor share would be 0 / 0

        const float destruction =
            ((1.0f / static_cast<float>((mA + 1) + (mA + 1))) * static_cast<float>(5 * dA)) * dur * 60.0f;
        const float survivors = static_cast<float>(population - deaths) / static_cast<float>(population);
        const float corruption = (((corr / 30.0f) + static_cast<float>(cpA)) * (1.0f / static_cast<float>(cA + 1))) *
                                 dur * 30.0f * Pow4(survivors);
        const int kills = CeilToInt(destruction + corruption);
        total += zone->ApplyKills(kills);
    }
    const int gain = CeilToInt((dur / 60.0f) * static_cast<float>(cpA));
    active.SetCorruption(SaturateToInt(static_cast<double>(static_cast<int64_t>(active.Corruption()) + gain)));
    const int64_t gateCorruption = static_cast<int64_t>(targetGoh.Corruption()) + gain;
    targetGoh.SetCorruption(
        ClampInt(SaturateToInt(static_cast<double>(gateCorruption)), 0, active.CorruptionCap()));
    return total;
}

}  // namespace Gameplay::Detail::Utility
