// CatchUpScenarios: the two worlds the catch-up is measured and compared on, built in code so the
// benchmark and the replay-comparison tool replay exactly the same data.
//   DefaultContentMidGame: the default content, gates 7, 8 and 9 open with three level-4 demons
//     each and their tier-1 techs, saved on day 9 at 06:05.
//   StressWorld: 300 gates, 20 of them open with 3 demons each, 5 zones per gate, gate and demon
//     techs running for the whole catch-up.
// Each scenario keeps the actions that made its save, so a tool can replay them from a new player.
//
// Header-only, for the bench programs; main thread. The default content is found by
// BenchSupport::ContentDir (the programs check for it first, in main). Setup failures abort: a
// benchmark of a scenario that did not build measures nothing.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "apps/umbrak-sim/SimActions.h"
#include "apps/umbrak-sim/SimDate.h"
#include "apps/umbrak-sim/SimInputs.h"
#include "apps/umbrak-sim/SimReplay.h"
#include "bench/BenchContent.h"
#include "data/records/DateSerializer.h"
#include "data/records/UserDataLayout.h"

namespace SimBench {

using ActionKind = Actions::TimedActionKind;
using SimAction = Actions::TimedAction;
using Utility::DateTime;

inline constexpr int ThreeDays = 3 * 24 * 60;

// A title and a player saved at `saved`, to be caught up three days later.
struct Scenario {
    InGameData::MetaData meta;
    InGameData::PlayerGameData player;
    DateTime saved;
    // How the save was made: a new player with `demons`, `actions` from `start` until `saved`.
    DateTime start;
    std::vector<InGameData::DemonData> demons;
    std::vector<SimAction> actions;
    // The user data of that save, as umbrak-sim writes it.
    std::vector<std::pair<std::string, std::string>> userData;
};

inline SimAction Action(DateTime at, ActionKind kind, int goh, int slot, int demon, int tech = -1) {
    SimAction a;
    a.At = at;
    a.Kind = kind;
    a.GoH = goh;
    a.Slot = slot;
    a.Demon = demon;
    a.Tech = tech;
    return a;
}

// Plays the scenario's actions from a new player and keeps the save left at `saved`.
inline void MakeSave(Scenario& s) {
    Simulator::ReplayRequest request;
    request.MetaData = s.meta;
    request.Player.demons = s.demons;
    request.Settings.Now = s.start;
    for (size_t i = 0; i < s.actions.size(); ++i) s.actions[i].Index = static_cast<int>(i);
    request.Actions = s.actions;
    request.Until = s.saved;
    auto outcome = Simulator::SimReplay::Run(std::move(request));
    if (!outcome.Ok()) std::abort();
    for (const auto& refusal : outcome.Value().Summary.Refusals) {
        std::fprintf(stderr, "setup action %d refused: %s\n", refusal.Index, refusal.Reason.c_str());
        std::abort();
    }
    s.userData = outcome.Value().UserData;
    InGameData::UserDataLayout::UserData data(s.userData.begin(), s.userData.end());
    auto player = InGameData::UserDataLayout::Read(data, {});
    if (!player.Ok()) std::abort();
    s.player = std::move(player).Value();
}

// Gates 7, 8 and 9 of the default content are all open on the morning of day 9.
inline Scenario DefaultContentMidGame() {
    const auto titleData = Simulator::SimInputs::LoadTitleData((BenchSupport::ContentDir() / "title").string());
    if (!titleData) std::abort();
    auto meta = Simulator::SimInputs::ReadMetaData(titleData.Value());
    if (!meta) std::abort();
    Scenario s;
    s.meta = std::move(meta).Value();
    s.start = *Simulator::SimDate::Parse("202601090600");
    for (const auto& demon : s.meta.demons) s.demons.push_back({.metaDemonId = demon.id, .level = 4});
    int demon = 1;
    for (int goh = 7; goh <= 9; ++goh) {
        for (int slot = 0; slot < 3; ++slot, ++demon) {
            s.actions.push_back(Action(s.start, ActionKind::Summon, goh, slot, demon));
            const auto& tiers = s.meta.demons[static_cast<size_t>(demon - 1)].metaTechTree.tiers;
            if (!tiers.empty() && !tiers[0].techIds.empty())
                s.actions.push_back(Action(s.start.AddMinutes(1), ActionKind::Tech, -1, -1, demon, tiers[0].techIds[0]));
        }
    }
    std::stable_sort(s.actions.begin(), s.actions.end(),
                     [](const SimAction& a, const SimAction& b) { return a.At < b.At; });
    s.saved = s.start.AddMinutes(5);
    MakeSave(s);
    return s;
}

inline std::string Date(DateTime date) { return InGameData::DateSerializer::DateToString(date); }

inline Scenario StressWorld() {
    constexpr int Gates = 300;
    constexpr int OpenGates = 20;
    constexpr int ZonesPerGate = 5;
    constexpr int DemonsPerGate = 3;
    const DateTime t0(2026, 6, 1, 12, 0);
    Scenario s;
    auto& meta = s.meta;
    meta.globalConfig.GoHCorruptionLimit = 100;
    meta.globalConfig.gohStatsMultipliers = {1.0, 0.1};
    // Demon techs: a self destruction bonus growing every 10 turns, a clan-wide corruption factor;
    // gate techs: heat and corruption bonuses growing every 10 turns, a military factor. None
    // ends; the factors grow too slowly to matter (a growing factor is exponential).
    const auto tech = [](int id, int target, int method, int stat, float value, int frequency) {
        InGameData::MetaTechData t;
        t.techID = id;
        InGameData::MetaTechEffectData e;
        e.effectId = id * 10;
        e.techCost = 10;
        e.targetType = target;
        e.applicationMethod = method;
        e.effectFrequency = frequency;
        e.durationInTurns = 0;
        e.baseEffectValue = value;
        e.techEffectType = stat;
        t.techEffects.push_back(e);
        return t;
    };
    meta.techs = {tech(1, 0, 1, 0, 1.0f, 10), tech(2, 1, 2, 2, 1.5f, 1'000'000), tech(11, 10, 1, 0, 1.0f, 10),
                  tech(12, 10, 1, 1, 1.0f, 10), tech(13, 10, 2, 3, 0.8f, 1'000'000)};
    for (int d = 1; d <= OpenGates * DemonsPerGate; ++d) {
        InGameData::MetaDemonData demon;
        demon.id = d;
        demon.name = "demon_" + std::to_string(d);
        demon.rarity = d % 4;
        demon.clanId = d % 3;
        demon.metaTechTree.tiers = {{{1, 2}}};
        const auto levels = [](auto value) { return std::vector<decltype(value)>(14, value); };
        demon.destructionA = levels(1 + d % 3);
        demon.destructionB = levels(1);
        demon.corruptionA = levels(1 + d % 2);
        demon.corruptionB = levels(1);
        demon.corruptionC = levels(1);
        demon.goldReward = levels(1.0);
        demon.heatDamage = levels(40);
        demon.lifeTimes = levels(ThreeDays * 2);  // serves through the whole catch-up
        meta.demons.push_back(demon);
    }
    for (int g = 1; g <= Gates; ++g) {
        InGameData::MetaGoHData gate;
        gate.id = g;
        gate.name = "goh_" + std::to_string(g);
        for (int z = 0; z < ZonesPerGate; ++z) {
            InGameData::MetaZoneData zone;
            zone.id = "zone_" + std::to_string(g) + "_" + std::to_string(z);
            zone.squares = "A1";
            // Strong defences and many people: nobody is wiped out in three days.
            zone.population = 200'000'000;
            zone.militaryA = 200 + z;
            zone.cultureA = 200 + z;
            meta.zones.push_back(zone);
            gate.zones.push_back(zone.id);
        }
        // The open ones stay open through the catch-up; the others were destroyed long ago or
        // are queued after it.
        const bool open = g <= OpenGates;
        const DateTime opens = open ? t0.AddHours(-1) : (g % 2 == 0 ? t0.AddDays(-30) : t0.AddDays(10));
        gate.timeCreate = Date(opens.AddHours(-12));
        gate.timeOpen = Date(opens);
        gate.timeClose = Date(open ? t0.AddDays(5) : opens.AddDays(2));
        gate.timeDestroy = Date(open ? t0.AddDays(6) : opens.AddDays(3));
        gate.slots.assign(3, InGameData::MetaGoHSlotData{0, 13, {}});
        // Two waves, so the current-wave lookup has a choice to make.
        gate.waves.push_back({{gate.zones[0], gate.zones[1], gate.zones[2]}, Date(opens)});
        gate.waves.push_back({gate.zones, Date(opens.AddMinutes(30))});
        gate.corruptionLimitMultiplier = 50.0f;
        gate.heatCap = 120;  // the three summons' heat unlocks all three gate techs
        gate.rewards = {"r0", "r1", "r2"};
        gate.techIds = {11, 12, 13};
        meta.goh.push_back(gate);
    }
    s.start = t0;
    int demon = 1;
    for (int g = 1; g <= OpenGates; ++g) {
        for (int slot = 0; slot < DemonsPerGate; ++slot, ++demon) {
            s.actions.push_back(Action(t0, ActionKind::Summon, g, slot, demon));
        }
    }
    for (int d = 1; d < demon; ++d) s.actions.push_back(Action(t0.AddMinutes(1), ActionKind::Tech, -1, -1, d, 1));
    for (int d = 1; d < demon; ++d) s.actions.push_back(Action(t0.AddMinutes(2), ActionKind::Tech, -1, -1, d, 2));
    s.saved = t0.AddMinutes(5);
    MakeSave(s);
    return s;
}

}  // namespace SimBench
