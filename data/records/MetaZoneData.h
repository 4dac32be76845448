// MetaZoneData: one map zone (list "zones" of the title-data document "zones"): its cells on the
// 80×40 map, population and defensive base values.
//
// Plain record; read-only after loading, any thread. `squares` is a comma-separated list of cell
// references ("C4") and inclusive rectangles ("A1:B2"); letters are the column in base 26
// (A = 1 … Z = 26, AA = 27), digits the row.
#pragma once

#include <string>

namespace InGameData {

struct MetaZoneData {
    std::string id;
    std::string squares;
    int population = 0;
    int cultureA = 0;  // scaled by the gate's player level
    int cultureB = 0;
    int cultureC = 0;
    int militaryA = 0;  // scaled by the gate's player level
    int militaryB = 0;

    template <class Self, class Visitor>
    static void VisitFields(Self& self, Visitor& v) {
        v.Field("id", self.id);
        v.Field("squares", self.squares);
        v.Field("population", self.population);
        v.Field("cultureA", self.cultureA);
        v.Field("cultureB", self.cultureB);
        v.Field("cultureC", self.cultureC);
        v.Field("militaryA", self.militaryA);
        v.Field("militaryB", self.militaryB);
    }
};

}  // namespace InGameData
