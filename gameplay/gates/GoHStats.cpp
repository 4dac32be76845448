/*
 * Builds a gate's stats by having the gate fill them in, finds a zone's stats by a linear search
 * on its id, and averages one zone value over the gate's zones through a shared template.
 */
#include "gameplay/gates/GoHStats.h"

#include <cstdint>

#include "gameplay/core/SimMath.h"
#include "gameplay/gates/GoH.h"

namespace Gameplay {
namespace {

template <typename Get>
int Average(const std::vector<MapZoneStats>& zones, Get get) {
    if (zones.empty()) return 0;
    int64_t sum = 0;
    for (const MapZoneStats& zone : zones) sum += get(zone);
    // The size is cast to a signed type so that a negative sum divides correctly. Three zones with
    // 5, 6 and 6 give 17 / 3 = 5.
    return static_cast<int>(sum / static_cast<int64_t>(zones.size()));
}

}  // namespace

GoHStats::GoHStats(const Detail::GoH& goh) { goh.FillFreshStats(*this); }

MapZoneStats* GoHStats::GetMapZoneStats(std::string_view zoneId) {
    for (MapZoneStats& zone : zoneStats)
        if (zone.mapZoneId() == zoneId) return &zone;
    return nullptr;
}

const MapZoneStats* GoHStats::GetMapZoneStats(std::string_view zoneId) const {
    for (const MapZoneStats& zone : zoneStats)
        if (zone.mapZoneId() == zoneId) return &zone;
    return nullptr;
}

int GoHStats::GetAverageMilitary() const {
    return Average(zoneStats, [](const MapZoneStats& z) { return z.MilitaryA(); });
}

int GoHStats::GetAverageCulture() const {
    return Average(zoneStats, [](const MapZoneStats& z) { return z.CultureA(); });
}

}  // namespace Gameplay
