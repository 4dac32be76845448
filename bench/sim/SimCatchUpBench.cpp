// The simulator's three-day catch-up (4,320 turns of 60 seconds, replayed in one frame when a
// player returns): the real clock component, registries and game objects, as umbrak-sim runs
// them. Reports the time of one catch-up and the heap allocations per replayed turn (this
// program replaces the global allocation functions to count them).
//   (a) the default content with a mid-game player: three open gates, nine summoned demons with
//       their tier-1 techs, several gate techs unlocked; goal under 3 ms.
//   (b) a stress world generated here: 300 gates, 20 of them open with 3 demons each, 5 zones per
//       gate, gate and demon techs running for the whole catch-up; goal under 33 ms.
// Goal for both: no allocation per turn in steady state. Run from the repository root.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "apps/umbrak-sim/ReplaySession.h"
#include "apps/umbrak-sim/SimDate.h"
#include "apps/umbrak-sim/SimInputs.h"
#include "apps/umbrak-sim/SimReplay.h"
#include "data/records/DateSerializer.h"
#include "data/records/UserDataLayout.h"
#include "gameplay/clock/GameTurnManager.h"
#include "gameplay/core/GameplayLog.h"
#include "gameplay/gates/GoH.h"

namespace {
std::atomic<long> allocations{0};
}

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using Gameplay::GameTurnManager;
using Simulator::ActionKind;
using Simulator::SimAction;
using Utility::DateTime;

constexpr int ThreeDays = 3 * 24 * 60;
// Turns before the steady state: techs that end early are gone, buffers have their size.
constexpr int WarmUpTurns = 100;

// A title and a player saved at `saved`, to be caught up three days later.
struct Scenario {
    InGameData::MetaData meta;
    InGameData::PlayerGameData player;
    DateTime saved;
};

SimAction Action(DateTime at, ActionKind kind, int goh, int slot, int demon, int tech = -1) {
    SimAction a;
    a.At = at;
    a.Kind = kind;
    a.GoH = goh;
    a.Slot = slot;
    a.Demon = demon;
    a.Tech = tech;
    return a;
}

// Plays `actions` from a new player and returns the save left at `until`.
InGameData::PlayerGameData SaveAfter(const InGameData::MetaData& meta, DateTime now, std::vector<SimAction> actions,
                                     DateTime until, std::vector<InGameData::DemonData> demons = {}) {
    Simulator::ReplayRequest request;
    request.MetaData = meta;
    request.Player.demons = std::move(demons);
    request.Settings.Now = now;
    for (size_t i = 0; i < actions.size(); ++i) actions[i].Index = static_cast<int>(i);
    request.Actions = std::move(actions);
    request.Until = until;
    auto outcome = Simulator::SimReplay::Run(std::move(request));
    if (!outcome.Ok()) std::abort();
    for (const auto& refusal : outcome.Value().Summary.Refusals) {
        std::fprintf(stderr, "setup action %d refused: %s\n", refusal.Index, refusal.Reason.c_str());
        std::abort();
    }
    InGameData::UserDataLayout::UserData data(outcome.Value().UserData.begin(), outcome.Value().UserData.end());
    auto player = InGameData::UserDataLayout::Read(data, {});
    if (!player.Ok()) std::abort();
    return std::move(player).Value();
}

// Gates 7, 8 and 9 of the default content are all open on the morning of day 9.
Scenario DefaultContentMidGame() {
    const auto titleData = Simulator::SimInputs::LoadTitleData("content/title");
    if (!titleData) std::abort();
    auto meta = Simulator::SimInputs::ReadMetaData(titleData.Value());
    if (!meta) std::abort();
    Scenario s;
    s.meta = std::move(meta).Value();
    const DateTime now = *Simulator::SimDate::Parse("202601090600");
    std::vector<InGameData::DemonData> demons;
    for (const auto& demon : s.meta.demons) demons.push_back({.metaDemonId = demon.id, .level = 4});
    std::vector<SimAction> actions;
    int demon = 1;
    for (int goh = 7; goh <= 9; ++goh) {
        for (int slot = 0; slot < 3; ++slot, ++demon) {
            actions.push_back(Action(now, ActionKind::Summon, goh, slot, demon));
            const auto& tiers = s.meta.demons[static_cast<size_t>(demon - 1)].metaTechTree.tiers;
            if (!tiers.empty() && !tiers[0].techIds.empty())
                actions.push_back(Action(now.AddMinutes(1), ActionKind::Tech, -1, -1, demon, tiers[0].techIds[0]));
        }
    }
    std::stable_sort(actions.begin(), actions.end(), [](const SimAction& a, const SimAction& b) { return a.At < b.At; });
    s.saved = now.AddMinutes(5);
    s.player = SaveAfter(s.meta, now, std::move(actions), s.saved, std::move(demons));
    return s;
}

std::string Date(DateTime date) { return InGameData::DateSerializer::DateToString(date); }

Scenario StressWorld() {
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
    std::vector<SimAction> actions;
    int demon = 1;
    for (int g = 1; g <= OpenGates; ++g) {
        for (int slot = 0; slot < DemonsPerGate; ++slot, ++demon) {
            actions.push_back(Action(t0, ActionKind::Summon, g, slot, demon));
        }
    }
    for (int d = 1; d < demon; ++d) actions.push_back(Action(t0.AddMinutes(1), ActionKind::Tech, -1, -1, d, 1));
    for (int d = 1; d < demon; ++d) actions.push_back(Action(t0.AddMinutes(2), ActionKind::Tech, -1, -1, d, 2));
    s.saved = t0.AddMinutes(5);
    s.player = SaveAfter(meta, t0, std::move(actions), s.saved);
    return s;
}

// One catch-up per iteration; the time is that of the replayed turns (and the two frames that
// end the fast-forward), not of building the objects.
void RunCatchUp(benchmark::State& state, const Scenario& scenario) {
    Gameplay::GameplayLog::SetSilent();
    std::vector<long> atTurnStart;
    atTurnStart.reserve(ThreeDays + 16);
    long steadyMax = 0;
    double steadySum = 0;
    long steadyTurns = 0;
    long allocatingTurns = 0;
    long turnsPerCatchUp = 0;
    for (auto _ : state) {
        std::chrono::steady_clock::time_point begin;
        Simulator::ReplaySession session;
        Simulator::ReplaySettings settings;
        settings.Now = scenario.saved.AddDays(3);
        session.Open(settings);
        atTurnStart.clear();
        GameTurnManager::OnFastForwardStart.Add([&begin](int) { begin = std::chrono::steady_clock::now(); });
        // Subscribed before every game object: each call closes the previous turn.
        GameTurnManager::OnTurnStartPhase.Add([&atTurnStart] { atTurnStart.push_back(allocations.load(std::memory_order_relaxed)); });
        auto meta = scenario.meta;
        auto player = scenario.player;
        if (!session.Load(std::move(meta), std::move(player))) {
            state.SkipWithError("the scenario did not load");
            return;
        }
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
        // A wiped-out gate is an event, not the steady state this measures.
        for (const auto* gate : session.DataManager().GatesOfHell()) {
            if (gate->HasSummonedDemons() && gate->CurrentPopulation() == 0) {
                state.SkipWithError("a gate with demons was wiped out: the scenario is not steady");
                return;
            }
        }
        turnsPerCatchUp = static_cast<long>(atTurnStart.size());
        for (size_t i = WarmUpTurns + 1; i < atTurnStart.size(); ++i) {
            const long turn = atTurnStart[i] - atTurnStart[i - 1];
            steadyMax = std::max(steadyMax, turn);
            steadySum += static_cast<double>(turn);
            ++steadyTurns;
            allocatingTurns += turn > 0 ? 1 : 0;
        }
    }
    state.counters["turns"] = static_cast<double>(turnsPerCatchUp);
    state.counters["allocs_per_turn"] = steadyTurns > 0 ? steadySum / static_cast<double>(steadyTurns) : 0;
    state.counters["allocs_per_turn_max"] = static_cast<double>(steadyMax);
    // Turns that allocated at all, over every iteration (a gate attacked for the first time, the
    // first occurrence of a log line).
    state.counters["allocating_turns"] = static_cast<double>(allocatingTurns);
    Gameplay::GameplayLog::SetSink({});
}

void BM_CatchUp3Days_DefaultContentMidGame(benchmark::State& state) {
    static const Scenario scenario = DefaultContentMidGame();
    RunCatchUp(state, scenario);
}

void BM_CatchUp3Days_StressWorld(benchmark::State& state) {
    static const Scenario scenario = StressWorld();
    RunCatchUp(state, scenario);
}

BENCHMARK(BM_CatchUp3Days_DefaultContentMidGame)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CatchUp3Days_StressWorld)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
