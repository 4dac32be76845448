// MapZone: one zone inside one gate: how many of its inhabitants this gate has killed, and the
// per-cell shading coefficients the map draws with.
//
// Owned by its gate (each gate has its own MapZone per zone, so two gates sharing a zone count
// deaths separately); the description is shared and must outlive it. Main thread. Not copyable:
// the map subscribes to OnMapZoneUpdated by address.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "gameplay/zones/MetaMapZone.h"

namespace Gameplay::Detail {

class MapZone {
public:
    explicit MapZone(const MetaMapZone& metaMapZone);
    MapZone(const MapZone&) = delete;
    MapZone& operator=(const MapZone&) = delete;

    const MetaMapZone& MetaMapZoneData() const { return *metaMapZone; }
    const std::string& ZoneId() const { return metaMapZone->ZoneId(); }
    const std::vector<CellCoordinate>& CellsCoordinates() const { return metaMapZone->Cells(); }
    int Population() const { return population; }
    int BaseCultureA() const { return metaMapZone->CultureA(); }
    int BaseCultureB() const { return metaMapZone->CultureB(); }
    int BaseCultureC() const { return metaMapZone->CultureC(); }
    int BaseMilitaryA() const { return metaMapZone->MilitaryA(); }
    int BaseMilitaryB() const { return metaMapZone->MilitaryB(); }

    int Deaths() const { return deaths; }
    int Alive() const { return population - deaths; }
    bool ActiveMapZone() const { return activeMapZone; }
    void SetActiveMapZone(bool active) { activeMapZone = active; }

    // Applies an attack's kills, capped at the survivors ("Death threshold overflow" when capped);
    // raises OnMapZoneUpdated; returns the kills applied.
    int ApplyKills(int kills) {
        if (population - deaths < kills) return ApplyKillsCapped(kills);
        deaths += kills;
        if (aliveTotal != nullptr) *aliveTotal -= kills;
        if (OnMapZoneUpdated.HasSubscribers()) RaiseOnMapZoneUpdated();
        return kills;
    }
    // Restores or forces the death count (capped at the population); raises nothing.
    void SetKills(int kills);
    // Shading 0..100 of one cell; 0 for a cell that is not in the zone.
    float GetDeathPercentageByCell(CellCoordinate cell) const;
    const std::vector<float>& CellCoefficients() const { return cellCoefficients; }

    void RaiseOnMapZoneUpdated() { OnMapZoneUpdated.Raise(); }
    // The owner's running total of survivors over its zones, kept up to date by every change of
    // Deaths (the gate asks for its population several times per turn).
    void AttachAliveTotal(int64_t* total) { aliveTotal = total; }
    ::Utility::Event<> OnMapZoneUpdated;

private:
    int ApplyKillsCapped(int kills);

    const MetaMapZone* metaMapZone;
    int population;  // copied: the attack reads it every turn
    int deaths = 0;
    int64_t* aliveTotal = nullptr;
    bool activeMapZone = false;
    std::vector<float> cellCoefficients;
};

}  // namespace Gameplay::Detail
