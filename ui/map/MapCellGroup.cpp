/*
 * Collects the cells of one zone and turns its gate's corruption and heat into delayed clouds and
 * fires. AddMapCell gathers cells until the expected count is reached, then fixes the centre and
 * spiral order and makes the first decision; OnDemonAttacked repeats that decision later. Both
 * update methods read the gate afresh, pick cells and pass them to the grid's Schedule calls, so
 * no effect starts here directly. The cell pointers are borrowed, so RemoveMapCell has to run
 * before a cell is destroyed.
 */
#include "ui/map/MapCellGroup.h"

#include <algorithm>
#include <cmath>

#include "gameplay/gates/GoH.h"
#include "gameplay/zones/MapZone.h"
#include "ui/map/MapCell.h"
#include "ui/map/MapGrid.h"

namespace UI {

using Gameplay::Detail::CellCoordinate;

// A negative expectedCells falls back to the number of coordinates the zone lists.
MapCellGroup::MapCellGroup(Gameplay::Detail::GoH& goh, Gameplay::Detail::MapZone& mapZone, int expectedCells,
                           MapGrid* grid)
    : goh(&goh),
      mapZone(&mapZone),
      grid(grid),
      expectedCells(expectedCells >= 0 ? expectedCells : static_cast<int>(mapZone.CellsCoordinates().size())) {
    goh.OnDemonAttacked.Add(this, &MapCellGroup::OnDemonAttacked);
}

// The subscription holds this object's address, so it must end before the object does.
MapCellGroup::~MapCellGroup() { goh->OnDemonAttacked.Remove(this, &MapCellGroup::OnDemonAttacked); }

// Until the last cell arrives, centerPosition holds a running sum, not a mean. The final division
// drops the fraction: x values 3, 4 and 4 give 11 / 3 = 3.
void MapCellGroup::AddMapCell(MapCell& cell) {
    cells.push_back(&cell);
    centerPosition.x += cell.Coordinate().x;
    centerPosition.y += cell.Coordinate().y;
    if (static_cast<int>(cells.size()) != expectedCells) return;
    const int n = static_cast<int>(cells.size());
    centerPosition.x /= n;
    centerPosition.y /= n;
    orderedCells = SpiralOrder(cells, centerPosition);
    assembled = true;
    UpdateCrimeCloud();
    UpdateHeatParticles();
}

MapCell* MapCellGroup::GetCell(int x, int y) const {
    for (MapCell* cell : cells)
        if (cell->Coordinate().x == x && cell->Coordinate().y == y) return cell;
    return nullptr;
}

void MapCellGroup::RemoveMapCell(const MapCell& cell) {
    // The remaining cells keep their relative order, so the spiral order stays valid without
    // sorting again.
    auto drop = [&cell](std::vector<MapCell*>& list) { list.erase(std::remove(list.begin(), list.end(), &cell), list.end()); };
    drop(cells);
    drop(orderedCells);
}

CellCoordinate MapCellGroup::SpiralOffset(int index) {
    // Legs of length 1, 1, 2, 2, 3, 3, ... turning +x, +y, -x, -y.
    CellCoordinate at{0, 0};
    int leg = 1;
    int direction = 0;
    // Steps still to walk: index 4 needs 5, which go 1 along +x, 1 along +y, 2 along -x and 1
    // along -y, ending at (-1, 0).
    int remaining = index + 1;
    while (true) {
        for (int repeat = 0; repeat < 2; ++repeat) {
            const int steps = std::min(leg, remaining);
            const int sign = direction < 2 ? 1 : -1;
            if (direction % 2 == 0)
                at.x += sign * steps;
            else
                at.y += sign * steps;
            remaining -= steps;
            if (remaining == 0) return at;
            direction = (direction + 1) % 4;
        }
        ++leg;
    }
}

std::vector<MapCell*> MapCellGroup::SpiralOrder(const std::vector<MapCell*>& cells, CellCoordinate centre) {
    std::vector<MapCell*> ordered;
    ordered.reserve(cells.size());
    std::vector<bool> taken(cells.size(), false);
    auto take = [&](int x, int y) {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (!taken[i] && cells[i]->Coordinate().x == x && cells[i]->Coordinate().y == y) {
                taken[i] = true;
                ordered.push_back(cells[i]);
                return;
            }
        }
    };
    take(centre.x, centre.y);
    // The walk goes only as far as the farthest cell; past it nothing more can be found.
    int reach = 0;
    for (const MapCell* cell : cells)
        reach = std::max({reach, std::abs(cell->Coordinate().x - centre.x), std::abs(cell->Coordinate().y - centre.y)});
    // A reach of 2 spans 5 x 5 squares, less the centre: 24 offsets.
    const int offsets = (2 * reach + 1) * (2 * reach + 1) - 1;
    for (int i = 0; i < offsets && ordered.size() < cells.size(); ++i) {
        const CellCoordinate d = SpiralOffset(i);
        take(centre.x + d.x, centre.y + d.y);
    }
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (!taken[i]) ordered.push_back(cells[i]);
    return ordered;
}

void MapCellGroup::RefreshGateValues() {
    // A cap of zero counts as a share of 0 and avoids the division.
    crimePercentage = goh->CorruptionCap() > 0 ? static_cast<float>(goh->Corruption()) / static_cast<float>(goh->CorruptionCap()) : 0.0f;
    heatPercentage = goh->HeatCap() > 0 ? static_cast<float>(goh->Heat()) / static_cast<float>(goh->HeatCap()) : 0.0f;
}

int MapCellGroup::GetHeatTier() const {
    if (heatPercentage < 0.33333334f) return 0;
    if (heatPercentage < 0.6666667f) return 1;
    return 2;
}

int MapCellGroup::GetHeatCellsAmount() const {
    static constexpr float Divisors[] = {5, 10, 50};
    // The divisor grows with the tier: 20 cells at heat 0.3 give ceil(6 / 5) = 2 fires, at 0.9
    // ceil(18 / 50) = 1.
    const float amount = heatPercentage * static_cast<float>(cells.size()) / Divisors[GetHeatTier()];
    return amount > 0 ? static_cast<int>(std::ceil(amount)) : 0;
}

void MapCellGroup::UpdateCrimeCloud() {
    RefreshGateValues();
    if (grid == nullptr || orderedCells.empty()) return;
    const float share = std::clamp(crimePercentage, 0.0f, 1.0f);
    // Rounded down: 10 cells at 0.25 give the first 2 of the spiral. Cells past n get no new
    // decision.
    const int n = std::min(static_cast<int>(share * static_cast<float>(orderedCells.size())),
                           static_cast<int>(orderedCells.size()));
    for (int i = 0; i < n; ++i) {
        // Draws 0 to 9 and shows on 5 to 9, an even chance, so a decision can also be to hide.
        const bool show = grid->RandomInt(0, 10) > 4;
        grid->ScheduleCloud(*orderedCells[static_cast<std::size_t>(i)], show, grid->RandomInt(1000, 5000) / 1000.0f);
    }
}

void MapCellGroup::UpdateHeatParticles() {
    RefreshGateValues();
    if (grid == nullptr || cells.empty()) return;
    const int tier = GetHeatTier();
    const int amount = GetHeatCellsAmount();
    for (int i = 0; i < amount; ++i) {
        // Each draw is independent, so one cell can be picked more than once.
        MapCell& cell = *cells[static_cast<std::size_t>(grid->RandomInt(0, static_cast<int>(cells.size())))];
        grid->ScheduleHeat(cell, tier, grid->RandomInt(1000, 5000) / 1000.0f);
    }
}

void MapCellGroup::OnDemonAttacked(const OnDemonAttackInfo& info) {
    // Attacks before completion can be skipped because the last AddMapCell reads the gate's
    // current values anyway.
    if (info.goh != goh || !assembled) return;
    UpdateCrimeCloud();
    UpdateHeatParticles();
}

}  // namespace UI

