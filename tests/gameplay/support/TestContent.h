// Builders for small meta-data records, so each test states only the values it is about.
#pragma once

#include <string>
#include <vector>

#include "data/records/DateSerializer.h"
#include "data/records/MetaData.h"
#include "engine/core/DateTime.h"

namespace TestContent {

// The instant every fixture's clock starts at: 2026-01-01 10:00.
inline Utility::DateTime T0() { return Utility::DateTime(2026, 1, 1, 10, 0); }
// Negative minutes lie before T0: At(-60) is 09:00 on the same day.
inline Utility::DateTime At(int minutesFromT0) { return T0().AddMinutes(minutesFromT0); }
inline std::string Date(Utility::DateTime date) { return InGameData::DateSerializer::DateToString(date); }
inline std::string DateAt(int minutesFromT0) { return Date(At(minutesFromT0)); }

// Holds one value per stat, which MakeDemon repeats for every level. A test that needs values
// differing by level changes the finished record, as RandomMeta does. Without tiers the demon gets
// an empty tech tree.
struct DemonSpec {
    int id = 1;
    int rarity = 0;
    int clan = 0;
    int destructionA = 1;
    int corruptionA = 0;
    int destructionB = 0;
    int corruptionB = 0;
    int corruptionC = 0;
    int lifetimeMinutes = 60;
    int heatDamage = 10;
    double goldReward = 1.0;
    // Length of each per-level list. Valid indices end at levels - 1, so 14 just covers GateSpec's
    // default maxLevel of 13.
    int levels = 14;
    std::vector<std::vector<int>> tiers;  // tech ids per tier
};

inline InGameData::MetaDemonData MakeDemon(const DemonSpec& s) {
    InGameData::MetaDemonData d;
    d.id = s.id;
    d.name = "demon_" + std::to_string(s.id);
    d.description = d.name + "_desc";
    d.rarity = s.rarity;
    d.clanId = s.clan;
    for (const auto& tier : s.tiers) d.metaTechTree.tiers.push_back({tier});
    // All per-level lists get the same length, so one level index fits every one of them.
    d.destructionA.assign(static_cast<size_t>(s.levels), s.destructionA);
    d.destructionB.assign(static_cast<size_t>(s.levels), s.destructionB);
    d.corruptionA.assign(static_cast<size_t>(s.levels), s.corruptionA);
    d.corruptionB.assign(static_cast<size_t>(s.levels), s.corruptionB);
    d.corruptionC.assign(static_cast<size_t>(s.levels), s.corruptionC);
    d.goldReward.assign(static_cast<size_t>(s.levels), s.goldReward);
    d.heatDamage.assign(static_cast<size_t>(s.levels), s.heatDamage);
    d.lifeTimes.assign(static_cast<size_t>(s.levels), s.lifetimeMinutes);
    return d;
}

// Gates name their zones by this id, so it must match the entries in GateSpec::zones exactly.
inline InGameData::MetaZoneData MakeZone(std::string id, int population, int militaryA = 0, int cultureA = 0,
                                     std::string squares = "A1") {
    InGameData::MetaZoneData z;
    z.id = std::move(id);
    z.squares = std::move(squares);
    z.population = population;
    z.militaryA = militaryA;
    z.cultureA = cultureA;
    return z;
}

// The defaults describe a gate created at 09:00, opened at T0, closed at 10:00 the next day and
// destroyed at 10:00 the day after. Times stay minute offsets here and become date text in
// MakeGate, which does not check their order.
struct GateSpec {
    int id = 1;
    std::vector<std::string> zones;
    int createAt = -60;  // minutes from T0
    int openAt = 0;
    int closeAt = 24 * 60;
    int destroyAt = 48 * 60;
    // Waves as (start minute, zone ids); without any, one wave of every zone starting at openAt.
    std::vector<std::pair<int, std::vector<std::string>>> waves;
    int slots = 3;
    int minLevel = 0;
    int maxLevel = 13;
    std::vector<int> bannedDemonIds;
    std::vector<int> techIds;
    std::vector<std::string> rewards{"goh_reward_small", "goh_reward_medium", "goh_reward_big"};
    float corruptionLimitMultiplier = 10.0f;
    int startingCorruption = 0;
    int startingHeat = 0;
    int heatCap = 1000;
};

inline InGameData::MetaGoHData MakeGate(const GateSpec& s) {
    InGameData::MetaGoHData g;
    g.id = s.id;
    g.name = "goh_" + std::to_string(s.id);
    g.zones = s.zones;
    g.timeCreate = DateAt(s.createAt);
    g.timeOpen = DateAt(s.openAt);
    g.timeClose = DateAt(s.closeAt);
    g.timeDestroy = DateAt(s.destroyAt);
    // Every slot gets the same level range and bans, so a test that needs slots to differ has to
    // edit the returned record.
    for (int i = 0; i < s.slots; ++i) g.slots.push_back({s.minLevel, s.maxLevel, s.bannedDemonIds});
    // This looks at the list of waves, not at their zones: a wave given with no zones is kept as
    // it is and does not bring in the default wave.
    if (s.waves.empty()) {
        g.waves.push_back({s.zones, DateAt(s.openAt)});
    } else {
        // The spec puts the start first and the record puts the zones first, hence the swap. Waves
        // keep the order given and are not sorted by start.
        for (const auto& [start, zones] : s.waves) g.waves.push_back({zones, DateAt(start)});
    }
    g.corruptionLimitMultiplier = s.corruptionLimitMultiplier;
    g.startingCorruption = s.startingCorruption;
    g.startingHeat = s.startingHeat;
    g.heatCap = s.heatCap;
    g.rewards = s.rewards;
    g.techIds = s.techIds;
    return g;
}

// The enum fields are plain ints that MakeTech copies unchecked, which lets RandomMeta pass a stat
// index past the last one.
struct EffectShape {
    int effectId = 1;
    int target = 0;  // TechTargetType
    int method = 1;  // TechApplicationMethod
    int stat = 0;    // DemonStatsType or GoHStatsType
    float value = 1.0f;
    int frequency = 0;
    int duration = 0;
    int cost = 0;
};

// Effects keep their order, and an empty list gives a tech without effects.
inline InGameData::MetaTechData MakeTech(int id, const std::vector<EffectShape>& effects, bool ownedBySource = false) {
    InGameData::MetaTechData t;
    t.techID = id;
    t.name = "tech_" + std::to_string(id);
    t.ownedBySource = ownedBySource;
    for (const EffectShape& e : effects) {
        InGameData::MetaTechEffectData d;
        d.effectId = e.effectId;
        d.techCost = e.cost;
        d.targetType = e.target;
        d.applicationMethod = e.method;
        d.effectFrequency = e.frequency;
        d.durationInTurns = e.duration;
        d.baseEffectValue = e.value;
        d.techEffectType = e.stat;
        t.techEffects.push_back(d);
    }
    return t;
}

// Meta data with the given parts and a corruption limit of 100.
inline InGameData::MetaData MakeMeta(std::vector<InGameData::MetaDemonData> demons, std::vector<InGameData::MetaZoneData> zones,
                                 std::vector<InGameData::MetaGoHData> gates,
                                 std::vector<InGameData::MetaTechData> techs = {}) {
    InGameData::MetaData m;
    m.globalConfig.GoHCorruptionLimit = 100;
    // One multiplier is the plain default. RandomMeta needs three and so assigns its own list
    // after this function has returned.
    m.globalConfig.gohStatsMultipliers = {1.0};
    // The parts arrive by value and are moved on, so a caller that passes a named vector keeps its
    // own, while one that uses std::move, as RandomMeta does, gives it up without a copy.
    m.demons = std::move(demons);
    m.zones = std::move(zones);
    m.goh = std::move(gates);
    m.techs = std::move(techs);
    return m;
}

}  // namespace TestContent
