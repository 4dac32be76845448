/*
 * Builds a zone's defensive values, scaling its base values to the player level unless the caller
 * already has them scaled.
 */
#include "gameplay/zones/MapZoneStats.h"

namespace Gameplay {

MapZoneStats::MapZoneStats(const Detail::MapZone& mapZone, int playerLevel,
                           const InGameData::UmbrakGameSettings& settings)
    : MapZoneStats(mapZone, settings.GetDynamicStatValue(mapZone.BaseMilitaryA(), playerLevel),
                   settings.GetDynamicStatValue(mapZone.BaseCultureA(), playerLevel)) {}

MapZoneStats::MapZoneStats(const Detail::MapZone& mapZone, int scaledMilitaryA, int scaledCultureA)
    : mapZone(&mapZone) {
    // The setters clamp negatives to 0 and derive the attack shares: MilitaryA 4 gives 1/10.
    SetCultureA(scaledCultureA);
    SetMilitaryA(scaledMilitaryA);
}

}  // namespace Gameplay
