// GoHStats: a gate's active stats for the current turn: corruption and heat within their caps,
// and each zone's defensive values after the gate's player level and the gate techs.
//
// A plain value; the gate keeps one as its active stats and rebuilds it from base values plus
// techs, previews build throw-away ones. Main thread. The gate and its zones must outlive it.
#pragma once

#include <string_view>
#include <vector>

#include "gameplay/core/SimMath.h"
#include "gameplay/zones/MapZoneStats.h"

namespace Gameplay::Detail {
class GoH;
}

namespace Gameplay {

class GoHStats {
public:
    GoHStats() = default;
    // Fresh stats of `goh` without techs: zone stats at the gate's player level, caps and
    // values copied from the gate (clamped).
    explicit GoHStats(const Detail::GoH& goh);

    const Detail::GoH* goh() const { return gate; }
    std::vector<MapZoneStats>& ZoneStats() { return zoneStats; }
    const std::vector<MapZoneStats>& ZoneStats() const { return zoneStats; }
    // The first zone stats with this id, or null.
    MapZoneStats* GetMapZoneStats(std::string_view zoneId);
    const MapZoneStats* GetMapZoneStats(std::string_view zoneId) const;
    // Integer means (truncated) of MilitaryA / CultureA over the zones; 0 without zones.
    int GetAverageMilitary() const;
    int GetAverageCulture() const;

    int CorruptionCap() const { return corruptionCap; }
    void SetCorruptionCap(int value) { corruptionCap = value; }
    int Corruption() const { return corruption; }
    // Clamped to [0, CorruptionCap] as the cap stands now.
    void SetCorruption(int value) { corruption = Detail::ClampInt(value, 0, corruptionCap); }
    int HeatCap() const { return heatCap; }
    void SetHeatCap(int value) { heatCap = value; }
    int Heat() const { return heat; }
    void SetHeat(int value) { heat = Detail::ClampInt(value, 0, heatCap); }

    bool operator==(const GoHStats&) const = default;

private:
    friend class Detail::GoH;  // refills its active stats in place instead of allocating

    const Detail::GoH* gate = nullptr;
    std::vector<MapZoneStats> zoneStats;
    int corruptionCap = 0;
    int corruption = 0;
    int heatCap = 0;
    int heat = 0;
};

}  // namespace Gameplay
