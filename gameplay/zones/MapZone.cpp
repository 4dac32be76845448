/*
 * Keeps a zone's death count and its owner's running survivor total in step, and turns the share
 * of dead into a shading value per cell.
 */
#include "gameplay/zones/MapZone.h"

#include "gameplay/core/GameplayLog.h"
#include "gameplay/core/SimMath.h"
#include "gameplay/zones/CellNoise.h"

namespace Gameplay::Detail {

MapZone::MapZone(const MetaMapZone& metaMapZone)
    : metaMapZone(&metaMapZone), population(metaMapZone.Population()) {
    cellCoefficients.reserve(metaMapZone.Cells().size());
    for (const CellCoordinate& cell : metaMapZone.Cells()) {
        const float n = CellNoise(static_cast<float>(cell.x) / 3.0f, static_cast<float>(cell.y) / 1.5f);
        // Exponent of the shading curve, stored at the cell's own index. The 0.1 keeps it above
        // zero where the noise is 0; a zero exponent would shade the cell fully before anyone
        // died.
        cellCoefficients.push_back(2.0f * n + 0.1f);
    }
}

int MapZone::ApplyKillsCapped(int kills) {
    GameplayLog::Error("Death threshold overflow");
    // Replaces the request with the survivors, so call this only when kills exceed them:
    // population 100, deaths 95, kills 10 gives 5.
    kills = population - deaths;
    deaths += kills;
    if (aliveTotal != nullptr) *aliveTotal -= kills;
    RaiseOnMapZoneUpdated();
    return kills;
}

void MapZone::SetKills(int kills) {
    const int before = deaths;
    deaths = kills;
    if (kills > population) {
        GameplayLog::Error("Death threshold overflow");
        deaths = population;
    }
    // Must follow the cap: going from 30 deaths to 150 in a population of 100 changes the total by
    // 30 - 100 = -70.
    if (aliveTotal != nullptr) *aliveTotal += static_cast<int64_t>(before) - deaths;
}

float MapZone::GetDeathPercentageByCell(CellCoordinate cell) const {
    const std::vector<CellCoordinate>& cells = metaMapZone->Cells();
    for (size_t i = 0; i < cells.size(); ++i) {
        if (cells[i] == cell) {
            const float share = static_cast<float>(deaths) / static_cast<float>(population);
            return PowF(share, cellCoefficients[i]) * 100.0f;
        }
    }
    return 0.0f;
}

}  // namespace Gameplay::Detail
