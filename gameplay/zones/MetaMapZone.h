// MetaMapZone: the immutable description of one map zone (a city): population, five defensive
// base values and its cells, built once per load from the zone record.
//
// Built by the meta registry (and by the tutorial); read-only afterwards, main thread. Several
// gates share one description; each gate keeps its own deaths in a MapZone.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/records/MetaZoneData.h"
#include "gameplay/core/GameplayError.h"

namespace Gameplay::Detail {

struct CellCoordinate {
    int x = 0;  // column: the letters of a cell name read in base 26 (A = 1, AA = 27)
    int y = 0;  // row: the digits
    bool operator==(const CellCoordinate&) const = default;
};

class MetaMapZone {
public:
    // Fails (InvalidData) when a cell name of `squares` has no letters followed by digits; a part
    // with more than one ':' is logged and skipped.
    static Result<MetaMapZone> Create(const InGameData::MetaZoneData& data);

    // Parses a `squares` text into `cells` in the order that indexes the per-cell coefficients.
    static Status ParseCells(std::string_view squares, std::vector<CellCoordinate>& cells);
    // One cell name such as "C4" or "AA10".
    static Result<CellCoordinate> ParseCell(std::string_view name);

    const std::string& ZoneId() const { return zoneId; }
    int Population() const { return population; }
    int CultureA() const { return cultureA; }
    int CultureB() const { return cultureB; }
    int CultureC() const { return cultureC; }
    int MilitaryA() const { return militaryA; }
    int MilitaryB() const { return militaryB; }
    const std::vector<CellCoordinate>& Cells() const { return cells; }

private:
    MetaMapZone() = default;

    std::string zoneId;
    int population = 0;
    int cultureA = 0;
    int cultureB = 0;
    int cultureC = 0;
    int militaryA = 0;
    int militaryB = 0;
    std::vector<CellCoordinate> cells;
};

}  // namespace Gameplay::Detail
