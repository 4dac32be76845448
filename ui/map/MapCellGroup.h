// MapCellGroup: the cells of one zone of one gate. Once every cell has arrived it finds the
// zone's centre (the integer mean of the coordinates) and orders the cells in a square spiral
// from it; crime clouds then spread along that order as the gate's corruption grows, and heat
// fires are lit on random cells, more and bigger as the gate's heat rises. Both are decided
// again after every attack of its gate.
//
// Made and owned by MapGrid, which runs the delays (a cloud or a fire shows 1 to 5 seconds after
// the decision). Subscribes to its gate's OnDemonAttacked while it lives: the gate must outlive
// it. Main thread only.
#pragma once

#include <vector>

#include "gameplay/zones/MetaMapZone.h"

struct OnDemonAttackInfo;

namespace Gameplay::Detail {
class GoH;
class MapZone;
}  // namespace Gameplay::Detail

namespace UI {

class MapCell;
class MapGrid;

class MapCellGroup {
public:
    // `expectedCells`: how many cells the zone shows (its distinct cells on the grid).
    MapCellGroup(Gameplay::Detail::GoH& goh, Gameplay::Detail::MapZone& mapZone, int expectedCells = -1,
                 MapGrid* grid = nullptr);
    ~MapCellGroup();
    MapCellGroup(const MapCellGroup&) = delete;
    MapCellGroup& operator=(const MapCellGroup&) = delete;

    Gameplay::Detail::GoH& Goh() const { return *goh; }
    Gameplay::Detail::MapZone& Zone() const { return *mapZone; }
    Gameplay::Detail::CellCoordinate CenterPosition() const { return centerPosition; }
    const std::vector<MapCell*>& Cells() const { return cells; }
    const std::vector<MapCell*>& OrderedCells() const { return orderedCells; }
    bool Assembled() const { return assembled; }
    float CrimePercentage() const { return crimePercentage; }
    float HeatPercentage() const { return heatPercentage; }

    // Adds a cell; the last expected one completes the group (centre, order, clouds, fires).
    void AddMapCell(MapCell& cell);
    // The group's cell at that coordinate, or null.
    MapCell* GetCell(int x, int y) const;
    // Forgets a cell the grid is removing.
    void RemoveMapCell(const MapCell& cell);

    // 0 below a third of the heat cap, 1 below two thirds, else 2.
    int GetHeatTier() const;
    // ceil(heat share x cells / (5, 10 or 50 by tier)).
    int GetHeatCellsAmount() const;
    void UpdateCrimeCloud();
    void UpdateHeatParticles();

    // The square spiral's offsets from the centre: (1,0), (1,1), (0,1), (-1,1), (-1,0), ...
    static Gameplay::Detail::CellCoordinate SpiralOffset(int index);
    // `cells` ordered from `centre` outwards along the spiral: the centre first when present,
    // then each cell found at the next offset. Cells the spiral misses (a repeated coordinate)
    // keep their arrival order at the end, so the order always ends and holds every cell once.
    static std::vector<MapCell*> SpiralOrder(const std::vector<MapCell*>& cells, Gameplay::Detail::CellCoordinate centre);

private:
    void OnDemonAttacked(const OnDemonAttackInfo& info);
    void RefreshGateValues();

    Gameplay::Detail::GoH* goh;
    Gameplay::Detail::MapZone* mapZone;
    MapGrid* grid;
    int expectedCells;
    Gameplay::Detail::CellCoordinate centerPosition;
    std::vector<MapCell*> cells;
    std::vector<MapCell*> orderedCells;
    float crimePercentage = 0;
    float heatPercentage = 0;
    bool assembled = false;
};

}  // namespace UI
