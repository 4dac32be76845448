// MapZoneStats: the defensive values of one zone for one gate in the current turn, after the
// gate's player level and the gate's techs. Only MilitaryA and CultureA enter the attack; the B
// and C values start at 0 and only techs change them.
//
// Plain value owned by a GoHStats; main thread. The zone must outlive it.
#pragma once

#include <cstdint>
#include <string>

#include "data/records/UmbrakGameSettings.h"
#include "gameplay/zones/MapZone.h"

namespace Gameplay {

class MapZoneStats {
public:
    MapZoneStats() = default;
    // CultureA and MilitaryA are the zone's base values scaled to `playerLevel` (unchanged for a
    // negative level), never below 0.
    MapZoneStats(const Detail::MapZone& mapZone, int playerLevel, const InGameData::UmbrakGameSettings& settings);
    // The same with the level-scaled values already known (the gate caches them per level).
    MapZoneStats(const Detail::MapZone& mapZone, int scaledMilitaryA, int scaledCultureA);

    const std::string& mapZoneId() const { return mapZone->ZoneId(); }
    const Detail::MapZone* GetMapZone() const { return mapZone; }
    void SetMapZone(const Detail::MapZone* zone) { mapZone = zone; }

    int MilitaryA() const { return militaryA; }
    void SetMilitaryA(int value) {
        militaryA = value < 0 ? 0 : value;
        destructionShare = 1.0f / static_cast<float>((static_cast<int64_t>(militaryA) + 1) + (static_cast<int64_t>(militaryA) + 1));
    }
    int CultureA() const { return cultureA; }
    void SetCultureA(int value) {
        cultureA = value < 0 ? 0 : value;
        corruptionShare = 1.0f / static_cast<float>(static_cast<int64_t>(cultureA) + 1);
    }
    // The attack's reciprocals, 1 / ((MilitaryA + 1) + (MilitaryA + 1)) and 1 / (CultureA + 1) in
    // single precision: zone values change rarely, attacks come several times a turn.
    float DestructionShare() const { return destructionShare; }
    float CorruptionShare() const { return corruptionShare; }
    int CultureB() const { return cultureB; }
    void SetCultureB(int value) { cultureB = value; }
    int CultureC() const { return cultureC; }
    void SetCultureC(int value) { cultureC = value; }
    int MilitaryB() const { return militaryB; }
    void SetMilitaryB(int value) { militaryB = value; }

    bool operator==(const MapZoneStats&) const = default;

private:
    const Detail::MapZone* mapZone = nullptr;
    int militaryA = 0;
    int cultureA = 0;
    float destructionShare = 0.5f;
    float corruptionShare = 1.0f;
    int cultureB = 0;
    int cultureC = 0;
    int militaryB = 0;
};

}  // namespace Gameplay
