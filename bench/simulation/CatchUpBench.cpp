// A catch-up replays up to three days of 60-second turns (4,320 turns × 3 phases) in one frame.
// Goals: a stress world of 300 gates (20 open with 3 demons each, 5 zones per gate, gate and
// demon techs running) under 33 ms; the default content under 3 ms.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "data/records/DateSerializer.h"
#include "data/records/TitleDataLayout.h"
#include "data/registries/MetaObjects.h"
#include "data/registries/PlayerObjects.h"
#include "engine/core/Time.h"
#include "gameplay/clock/GameTurnManager.h"
#include "gameplay/core/GameplayLog.h"
#include "gameplay/demons/DemonCardData.h"
#include "gameplay/events/GameplayEventManager.h"
#include "gameplay/gates/GoH.h"
#include "progression/PlayerManager.h"

namespace {

using Gameplay::GameTurnManager;
using Utility::DateTime;

// At one turn a minute this is 4,320 turns. It counts on the TurnDuration of 60 that StartClock
// sets: change one without the other and the replay no longer spans three days.
constexpr int ThreeDaysOfTurns = 3 * 24 * 60;

std::string Date(DateTime date) { return InGameData::DateSerializer::DateToString(date); }

// One load wired as the data manager wires it.
class World : public Gameplay::IGameplayEventSource, public Gameplay::IPlayerManagerData {
public:
    // The order of the steps matters. The cards are made from the demon ids in players, and hub
    // and playerManager receive this object while its constructor still runs, so a call back to
    // GatesOfHell or DemonCardsData must already find players and cards filled.
    explicit World(std::unique_ptr<InGameData::MetaObjects> meta) : metaObjects(std::move(meta)) {
        players = std::make_unique<InGameData::PlayerObjects>(InGameData::PlayerGameData{}, *metaObjects, settings);
        std::vector<int> ids;
        for (const auto* demon : players->Demons()) ids.push_back(demon->DemonId());
        cards = InGameData::DemonCardData::ForDemonIds(ids);
        cards.InitializeDemonCards(players->Demons());
        hub.Inject(*this);
        playerManager.Inject(*this, hub);
        hub.InitializeEvents();
        players->InitializeTechs();
        settings.SetGohStatsMultipliers(metaObjects->gohStatsMultipliers());
    }
    const std::vector<Gameplay::Detail::GoH*>& GatesOfHell() const override { return players->GatesOfHell(); }
    InGameData::DemonCardData& DemonCardsData() override { return cards; }
    // A save requested during the replay does nothing, which keeps storage cost out of the timing.
    void RequestSave() override {}
    const std::vector<int>& PlayerXPTiers() const override { return metaObjects->PlayerXPTiers(); }
    const InGameData::DemonLevelData& DemonLevelUpData() const override { return metaObjects->DemonLevelUpCosts(); }

    // Summons free demons into the slots of open gates and buys every tree tech they may use.
    void SummonIntoOpenGates() {
        // One index runs across all gates and slots, so no demon is placed twice, and one that a
        // slot refuses is passed over for the later slots too. Once the demons run out, the
        // remaining slots stay empty.
        size_t next = 0;
        const auto& demons = players->Demons();
        for (Gameplay::Detail::GoH* gate : players->GatesOfHell()) {
            if (gate->State() != Gameplay::Detail::GoHState::open) continue;
            for (Gameplay::Detail::GoHSlot* slot : gate->SlotList()) {
                while (next < demons.size() && !slot->AssignDemon(demons[next]).Ok()) ++next;
                if (next >= demons.size()) return;
                Gameplay::Detail::Demon* demon = demons[next++];
                auto& tree = demon->TechTree();
                // Lower tiers go first, and each card's state is asked just before it is applied,
                // so the answer takes in the techs bought a moment earlier.
                for (int tier = 0; tier < tree.TierCount(); ++tier)
                    for (Gameplay::TechCard* card : tree.Tier(tier))
                        if (tree.GetTechSlotState(*card) == Gameplay::Detail::TechSlotState::available)
                            tree.ApplyTech(*card, gate, cards.GetCard(*demon));
            }
        }
    }

    // Members are destroyed from the bottom up: players goes first, while the settings and
    // metaObjects it was built from still exist. Keep it last when adding members.
    InGameData::UmbrakGameSettings settings;
    std::unique_ptr<InGameData::MetaObjects> metaObjects;
    InGameData::DemonCardData cards;
    Gameplay::GameplayEventManager hub;
    Gameplay::PlayerManager playerManager;
    std::unique_ptr<InGameData::PlayerObjects> players;
};

// The clock is static and shared by all worlds in the program. Call this before building a World,
// since clearing the events afterwards would drop the turn handlers that world had added.
void StartClock(DateTime at) {
    Engine::Time::Reset();
    GameTurnManager::ClearEvents();
    GameTurnManager::TurnDuration = 60;
    GameTurnManager::StartingTime = at;
    GameTurnManager::RealStartingTime = at;
    GameTurnManager::GameClockState = Gameplay::GameClockStates::fastforward;
}

// The clock's replay loop.
void CatchUp(int turns) {
    // Time moves on only after the three phases, so the handlers of turn i see the start time plus
    // i minutes. Subscribers are checked before each phase of each turn, so a handler added or
    // removed midway counts from then on.
    for (int i = 0; i < turns; ++i) {
        if (GameTurnManager::OnTurnStartPhase.HasSubscribers()) GameTurnManager::OnTurnStartPhase.Raise();
        if (GameTurnManager::OnTurnMainPhase.HasSubscribers()) GameTurnManager::OnTurnMainPhase.Raise();
        if (GameTurnManager::OnTurnEndPhase.HasSubscribers()) GameTurnManager::OnTurnEndPhase.Raise();
        GameTurnManager::StartingTime = GameTurnManager::StartingTime.AddSeconds(GameTurnManager::TurnDuration);
    }
}

// `gateCount` must be at least 20, as the choice of open gates takes a remainder by gateCount /
// 20. Multiples of 20 give exactly 20 open gates: 300 opens every 15th and 20 opens all, while 50
// would open every second one, 25 in all.
InGameData::MetaData StressMeta(DateTime now, int gateCount = 300, bool withTechs = true) {
    InGameData::MetaData meta;
    meta.globalConfig.GoHCorruptionLimit = 100;
    meta.globalConfig.gohStatsMultipliers = {1.0, 0.1, 0.01};
    // Techs: demon techs of every method that last as long as their demon serves, gate techs that
    // heat unlocks.
    auto effect = [](int id, int target, int method, int stat, float value, int frequency) {
        InGameData::MetaTechEffectData e;
        e.effectId = id;
        e.targetType = target;
        e.applicationMethod = method;
        e.techEffectType = stat;
        e.baseEffectValue = value;
        e.effectFrequency = frequency;
        e.durationInTurns = 0;
        return e;
    };
    // Techs 1 to 15 are for demons and carry one effect; 16 to 30 are for gates and carry two.
    // Remainders spread the variants: tech 7 gets effect 70 with target 2, method 1, stat 2, value
    // 0.01 and frequency 3. Effect ids t * 10 and t * 10 + 1 never collide between techs.
    for (int t = 1; t <= 30; ++t) {
        InGameData::MetaTechData tech;
        tech.techID = t;
        tech.ownedBySource = t % 2 == 0;
        const int method = t % 3;
        const float value = method == 2 ? 1.0001f : method == 1 ? 0.01f : 2.0f;
        if (t <= 15) {
            tech.techEffects.push_back(effect(t * 10, t % 5, method, t % 5, value, t % 4));
        } else {
            tech.techEffects.push_back(effect(t * 10, 10, method, t % 8, value, t % 4));
            tech.techEffects.push_back(effect(t * 10 + 1, 4, 1, 0, 0.01f, 3));
        }
        meta.techs.push_back(tech);
    }
    for (int d = 1; d <= 80; ++d) {
        InGameData::MetaDemonData demon;
        demon.id = d;
        demon.name = "demon_" + std::to_string(d);
        demon.rarity = d % 4;
        demon.clanId = d % 3;
        // The remainder keeps the ids within 1 to 15, the demon techs. Demon 14 wraps round in its
        // second tier, which holds techs 1 and 2.
        for (int tier = 0; tier < 3; ++tier) demon.metaTechTree.tiers.push_back({{1 + (d + tier) % 15, 1 + (d + 2 * tier) % 15}});
        // Every per-level list gains one entry a round, so all have 14. `destructionA` climbs from
        // 2 to 5 and corruptionA from 1 to 2. A lifetime is 7,200 turns against the 4,320
        // replayed.
        for (int level = 0; level < 14; ++level) {
            demon.destructionA.push_back(2 + level / 4);
            demon.destructionB.push_back(1);
            demon.corruptionA.push_back(1 + level / 7);
            demon.corruptionB.push_back(1);
            demon.corruptionC.push_back(1);
            demon.goldReward.push_back(1.0);
            demon.heatDamage.push_back(20 + d % 30);
            demon.lifeTimes.push_back(5 * 24 * 60);  // serves through the whole catch-up
        }
        meta.demons.push_back(demon);
    }
    // The techs stay defined in the content but no demon or gate refers to them, so the runs with
    // and without techs differ only in those references.
    if (!withTechs)
        for (auto& demon : meta.demons) demon.metaTechTree.tiers.clear();
    for (int z = 0; z < gateCount * 5; ++z) {
        InGameData::MetaZoneData zone;
        zone.id = "zone_" + std::to_string(z);
        zone.squares = "A1:B2";
        zone.population = 1'000'000'000;
        zone.militaryA = 3 + z % 7;
        zone.cultureA = 2 + z % 5;
        meta.zones.push_back(zone);
    }
    // Gate g owns zones g * 5 to g * 5 + 4, so gate index 2 has zone_10 to zone_14 and no zone is
    // shared.
    for (int g = 0; g < gateCount; ++g) {
        InGameData::MetaGoHData gate;
        gate.id = g + 1;
        gate.name = "goh_" + std::to_string(g + 1);
        for (int z = 0; z < 5; ++z) gate.zones.push_back("zone_" + std::to_string(g * 5 + z));
        const bool open = g % (gateCount / 20) == 0;  // 20 gates open for the whole catch-up
        // Gates that are not open stay clear of the replayed days. An even g lies in the past: g =
        // 2 opened 32 days ago and was destroyed 29 days ago. An odd g lies ahead: g = 1 opens in
        // 31 days.
        const DateTime base = open ? now.AddDays(-1) : g % 2 == 0 ? now.AddDays(-30 - g) : now.AddDays(30 + g);
        gate.timeCreate = Date(base.AddHours(-1));
        gate.timeOpen = Date(base);
        gate.timeClose = Date(open ? now.AddDays(3650) : base.AddDays(2));
        gate.timeDestroy = Date(open ? now.AddDays(3651) : base.AddDays(3));
        for (int s = 0; s < 3; ++s) gate.slots.push_back({0, 13, {}});
        gate.waves.push_back({gate.zones, gate.timeOpen});
        // The later waves are timed from now, not from the gate's opening, so for open gates they
        // fall inside the replay, after 720 and 2,880 turns.
        gate.waves.push_back({{gate.zones[0], gate.zones[2], gate.zones[4]}, Date(now.AddHours(12))});
        gate.waves.push_back({gate.zones, Date(now.AddDays(2))});
        gate.corruptionLimitMultiplier = 5.0f;
        gate.heatCap = 300;
        gate.rewards = {"r0", "r1", "r2"};
        // Offsets of 0, 5 and 10 give three different gate techs within 16 to 30; g = 7 gets 23,
        // 28 and 18.
        if (withTechs) gate.techIds = {16 + g % 15, 16 + (g + 5) % 15, 16 + (g + 10) % 15};
        meta.goh.push_back(gate);
    }
    return meta;
}

void BM_CatchUpThreeDays_StressWorld(benchmark::State& state) {
    Gameplay::GameplayLog::SetSilent();
    const DateTime now(2026, 1, 1, 12, 0);
    StartClock(now);
    const InGameData::MetaData metaData =
        StressMeta(now, static_cast<int>(state.range(0)), state.range(1) != 0);
    int summoned = 0, techs = 0;
    for (auto _ : state) {
        // Every iteration replays the same three days from the same state: rebuild outside the timing.
        state.PauseTiming();
        StartClock(now);
        auto meta = InGameData::MetaObjects::Build(metaData);
        if (!meta) {
            state.SkipWithError(meta.Error().Message.c_str());
            return;
        }
        auto world = std::make_unique<World>(std::move(meta.Value()));
        world->SummonIntoOpenGates();
        // Reset on each iteration so the counters describe one world, not a sum. They are taken
        // before the replay and leave out techs applied during it.
        summoned = techs = 0;
        for (auto* gate : world->players->GatesOfHell()) {
            techs += static_cast<int>(gate->TechManager().AppliedTechs().size());
            for (auto* slot : gate->SlotList()) {
                summoned += slot->CurrentDemon() != nullptr;
                techs += static_cast<int>(slot->TechManager().AppliedTechs().size());
            }
        }
        state.ResumeTiming();
        CatchUp(ThreeDaysOfTurns);
        state.PauseTiming();
        // The world is torn down with the timer paused, and before the next iteration's StartClock
        // resets the clock for its successor.
        world.reset();
        state.ResumeTiming();
    }
    state.counters["demons"] = summoned;
    state.counters["techs"] = techs;
    GameTurnManager::ClearEvents();
}
// Arguments: gates, techs on or off. The goal is for 300 gates with techs; the others show where
// the time goes.
BENCHMARK(BM_CatchUpThreeDays_StressWorld)
    ->ArgNames({"gates", "techs"})
    ->Args({300, 1})
    ->Args({300, 0})
    ->Args({20, 1})
    ->Args({20, 0})
    ->Unit(benchmark::kMillisecond);

// Reads one JSON file for each key of the layout. The directory is fixed at build time, so the
// working directory doesn't matter. On failure `problem` says why and `meta` is left untouched.
bool ReadContent(InGameData::MetaData& meta, std::string& problem) {
    const std::filesystem::path dir = std::filesystem::path(UMBRAK_SOURCE_DIR) / "content" / "title";
    InGameData::TitleDataLayout::TitleData titleData;
    for (std::string_view key : InGameData::TitleDataLayout::Keys()) {
        std::ifstream in(dir / (std::string(key) + ".json"));
        if (!in) {
            problem = "content/title/" + std::string(key) + ".json is missing";
            return false;
        }
        std::stringstream text;
        text << in.rdbuf();
        titleData.emplace(std::string(key), text.str());
    }
    auto read = InGameData::TitleDataLayout::ReadMetaData(titleData);
    if (!read) {
        problem = read.Error().Message;
        return false;
    }
    meta = std::move(read.Value());
    return true;
}

void BM_CatchUpThreeDays_DefaultContent(benchmark::State& state) {
    Gameplay::GameplayLog::SetSilent();
    InGameData::MetaData content;
    std::string problem;
    if (!ReadContent(content, problem)) {
        state.SkipWithError(problem.c_str());
        return;
    }
    // Day two after the content's epoch, with every open gate's slots filled.
    const DateTime now = InGameData::DateSerializer::DateFromString("202601020000").value();
    StartClock(now);
    auto meta = InGameData::MetaObjects::Build(std::move(content));
    if (!meta) {
        state.SkipWithError(meta.Error().Message.c_str());
        return;
    }
    // This world is never replayed. It shows that the content builds, and then serves as the
    // source of the metadata each iteration builds from, the original having been moved into it.
    World world(std::move(meta.Value()));
    world.SummonIntoOpenGates();
    for (auto _ : state) {
        // Every iteration replays the same three days from the same state: rebuild outside the timing.
        state.PauseTiming();
        // Clearing the events here also drops what the outer world subscribed; otherwise CatchUp
        // would run its handlers along with the fresh world's.
        StartClock(now);
        auto again = InGameData::MetaObjects::Build(world.metaObjects->metaData());
        auto fresh = std::make_unique<World>(std::move(again.Value()));
        fresh->SummonIntoOpenGates();
        state.ResumeTiming();
        CatchUp(ThreeDaysOfTurns);
        state.PauseTiming();
        fresh.reset();
        state.ResumeTiming();
    }
    GameTurnManager::ClearEvents();
}
BENCHMARK(BM_CatchUpThreeDays_DefaultContent)->Unit(benchmark::kMillisecond);

}  // namespace
