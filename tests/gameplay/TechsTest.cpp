/*
 * Checks how tech effects are computed, ordered, aged, saved and previewed. The tests feed literal
 * game data into a TestWorld, apply tech cards to a gate or through a demon's tech tree, move time
 * with CatchUpTurns and read the resulting stats. An effect lands in the tech manager of the gate
 * or of a slot, according to its target, and the active stats come from running that manager's
 * ordered list over base values. Single effects are also tried alone, as GoHTech or DemonTech
 * objects made by the Effect helper. Each test opens its ClockScope before it builds its world.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "gameplay/gates/GoH.h"
#include "gameplay/techs/DemonTechTree.h"
#include "gameplay/techs/TechCard.h"
#include "gameplay/techs/TechPreviewInfo.h"
#include "tests/gameplay/support/TestWorld.h"

using namespace TestContent;
using Gameplay::TechApplicationMethod;
using Gameplay::Detail::DemonTech;
using Gameplay::Detail::GoH;
using Gameplay::Detail::GoHTech;
using Gameplay::Detail::TechSlotState;
using TestSupport::CatchUpTurns;
using TestSupport::ClockScope;
using TestSupport::LogCapture;
using TestSupport::TestWorld;

namespace {

// Plain enums rather than enum classes, so that the names convert by themselves to the int fields
// of EffectShape. The numbers are what the tech code receives, so they have to agree with the ones
// it switches on.
enum Target { demonSelf = 0, corruptors = 1, wanderers = 2, destroyers = 3, demonAll = 4, techTreeSelf = 5, goh = 10 };
enum Method { constant = 0, additive = 1, factor = 2 };
enum DemonStat { destructionA = 0, destructionB = 1, corruptionA = 2 };
enum GateStat { heat = 0, corruption = 1, corruptionLimit = 2, militaryA = 3, cultureA = 5, cultureC = 7 };

// Wraps one shape in a throwaway tech with id 0 and takes its single effect back out. Tests of a
// lone effect thus get the same defaults for omitted fields as the tests that go through MakeTech.
InGameData::MetaTechEffectData Effect(const EffectShape& shape) { return MakeTech(0, {shape}).techEffects[0]; }

}  // namespace

// Frequency is the number of advances skipped between two growth steps. With additive 2 and
// frequency 1 the value starts at 2, waits at the first advance, becomes 4 at the second, waits
// again and becomes 6 at the fourth. A factor grows by multiplying with itself, so 1.5 with
// frequency 2 reaches 1.5 × 1.5 = 2.25 at the third advance. A constant keeps its value however
// many turns pass.
TEST(TechBase, TheAccumulatedValueGrowsOnceEveryFrequencyPlusOneTurns) {
    ClockScope clock;
    TestWorld world(MakeMeta({}, {MakeZone("z1", 10)}, {MakeGate({.id = 1, .zones = {"z1"}})}));
    GoH& gate = world.Gate(1);
    struct Case {
        int method;
        float value;
        int frequency;
        std::vector<float> afterAdvances;  // accumulated value after advance 1, 2, …
    };
    const Case cases[] = {
        {additive, 2.0f, 1, {2, 4, 4, 6}},
        {additive, 1.0f, 0, {2, 3, 4}},
        {factor, 2.0f, 0, {4, 8, 16}},
        {factor, 1.5f, 2, {1.5f, 1.5f, 2.25f}},
        {constant, 5.0f, 0, {5, 5, 5}},
    };
    for (const Case& c : cases) {
        GoHTech tech(Effect({.target = goh, .method = c.method, .value = c.value, .frequency = c.frequency}), &gate, nullptr);
        // Before the first advance the accumulated value is the plain effect value, so a tech
        // already acts at full strength in the turn it is applied.
        EXPECT_EQ(tech.AccumulatedEffectValue(), c.value);
        for (size_t i = 0; i < c.afterAdvances.size(); ++i) {
            tech.AdvanceTurnCount();
            EXPECT_FLOAT_EQ(tech.AccumulatedEffectValue(), c.afterAdvances[i]) << c.method << " advance " << i + 1;
        }
    }
}

TEST(TechBase, EffectsOnAStatTruncateOrRoundUp) {
    struct Case {
        int method;
        float value;
        int stat;
        int expected;
    };
    const Case cases[] = {
        {factor, 1.5f, 7, 11},      // ceiling of 10.5
        {factor, 0.5f, 7, 4},       // ceiling of 3.5
        {factor, 1.5f, -3, -4},     // ceiling of -4.5
        {constant, -3.7f, 9, -3},   // truncated toward zero
        {constant, 3.7f, 9, 3},
        {additive, 2.2f, 5, 8},     // the ceiling of the value is added
        {additive, -2.7f, 5, 3},
    };
    ClockScope clock;
    TestWorld world(MakeMeta({}, {MakeZone("z1", 10)}, {MakeGate({.id = 1, .zones = {"z1"}})}));
    for (const Case& c : cases) {
        DemonTech tech(Effect({.method = c.method, .value = c.value}), &world.Gate(1), nullptr);
        EXPECT_EQ(tech.Apply(c.stat), c.expected) << c.method << " " << c.value << " on " << c.stat;
    }
}

// ApplyTo writes through the rules of the stats object, so an effect cannot push a stat past the
// limits that its setter keeps. The three effects hit a clamped stat, an unclamped one and an
// index that matches no stat.
TEST(TechBase, StatRulesStillHoldAfterAnEffect) {
    ClockScope clock;
    TestWorld world(MakeMeta({}, {MakeZone("z1", 10)}, {MakeGate({.id = 1, .zones = {"z1"}})}));
    Gameplay::DemonStats stats;
    // Starts away from 0, so that the 0 expected below can come only from the effect: -3.7 is cut
    // to -3 and then clamped.
    stats.SetCorruptionA(9);
    DemonTech(Effect({.method = constant, .stat = corruptionA, .value = -3.7f}), &world.Gate(1), nullptr).ApplyTo(stats);
    EXPECT_EQ(stats.CorruptionA(), 0);
    DemonTech(Effect({.method = constant, .stat = destructionB, .value = -3.7f}), &world.Gate(1), nullptr).ApplyTo(stats);
    EXPECT_EQ(stats.DestructionB(), -3);
    // An unknown stat index has to leave the object untouched. The comparison with a fresh object
    // holding just DestructionB = -3 would catch a stray write of 50 to another compared field.
    DemonTech(Effect({.method = constant, .stat = 9, .value = 50}), &world.Gate(1), nullptr).ApplyTo(stats);
    EXPECT_EQ(stats, [] {
        Gameplay::DemonStats s;
        s.SetDestructionB(-3);
        return s;
    }());
}

// The list order is the order in which effects act, so insertion has to sort by method whatever
// the order of purchase. A new tech goes to the front of its own method group. Here the list grows
// as 1, then 2 1, then 3 2 1, then 3 4 2 1, then 3 4 2 5 1, and finally 6 3 4 2 5 1.
TEST(TechManagers, InsertConstantsFirstThenAdditivesThenFactorsNewestFirst) {
    ClockScope clock;
    TestWorld world(MakeMeta({}, {MakeZone("z1", 10)}, {MakeGate({.id = 1, .zones = {"z1"}})}));
    Gameplay::Detail::GoHTechManager manager;
    const std::pair<int, int> added[] = {{factor, 1}, {additive, 2}, {constant, 3}, {additive, 4}, {factor, 5}, {constant, 6}};
    for (const auto& [method, id] : added)
        manager.ApplyTech(GoHTech(Effect({.effectId = id, .target = goh, .method = method}), &world.Gate(1), nullptr));
    std::vector<int> order;
    for (const GoHTech& tech : manager.AppliedTechs()) order.push_back(tech.EffectId());
    EXPECT_EQ(order, (std::vector<int>{6, 3, 4, 2, 5, 1}));
}

// A constant overwrites the stat, so if it acted after the additive it would wipe it out and give
// 10. Placed in front, it sets 10 and the older additive still brings the result to 12.
TEST(TechManagers, AConstantAppliedAfterAnAdditiveStillActsFirst) {
    ClockScope clock;
    std::vector<InGameData::MetaTechData> techs{
        MakeTech(1, {{.effectId = 11, .target = goh, .method = additive, .stat = militaryA, .value = 2}}),
        MakeTech(2, {{.effectId = 12, .target = goh, .method = constant, .stat = militaryA, .value = 10}})};
    TestWorld world(MakeMeta({}, {MakeZone("z1", 10, 50)}, {MakeGate({.id = 1, .zones = {"z1"}})}, techs));
    GoH& gate = world.Gate(1);
    // The typed null stands for a tech that no demon bought. The zone's base of 50 plus 2 gives
    // 52.
    world.Card(1).ApplyTech(gate, static_cast<Gameplay::Detail::Demon*>(nullptr));
    EXPECT_EQ(gate.GoHActiveStats().ZoneStats()[0].MilitaryA(), 52);
    world.Card(2).ApplyTech(gate, static_cast<Gameplay::Detail::Demon*>(nullptr));
    EXPECT_EQ(gate.GoHActiveStats().ZoneStats()[0].MilitaryA(), 12);
}

// Growth belongs to the effect's accumulated value, not to the stat. If each rebuild started from
// the previous result, 10 would become 40 and then 40 × 8 = 320 instead of 80.
TEST(TechManagers, StatsAreRebuiltFromBaseValuesSoEffectsNeverCompound) {
    ClockScope clock;
    std::vector<InGameData::MetaTechData> techs{
        MakeTech(1, {{.effectId = 11, .target = goh, .method = factor, .stat = cultureA, .value = 2}})};
    // The late closeAt keeps the gate open through the five turns; techs are dropped once a gate
    // has closed.
    TestWorld world(MakeMeta({}, {MakeZone("z1", 1000, 0, 10)}, {MakeGate({.id = 1, .zones = {"z1"}, .closeAt = 600})}, techs));
    GoH& gate = world.Gate(1);
    world.Card(1).ApplyTech(gate, static_cast<Gameplay::Detail::Demon*>(nullptr));
    for (int i = 0; i < 5; ++i) {
        // The factor is already 4 after the first advance, hence 10 << 2 = 40 for i = 0, and 10 <<
        // 6 = 640 for i = 4.
        CatchUpTurns(1);
        // The factor doubles every turn; the base it multiplies stays 10.
        EXPECT_EQ(gate.GoHActiveStats().ZoneStats()[0].CultureA(), 10 << (i + 2)) << "turn " << i;
    }
}

// Duration counts advances, and the tech still acts until the last of them. The size is checked
// before each advance, so the check for turn 3 sees a tech that has lived through two advances.
TEST(TechManagers, ATechOfThreeTurnsIsRemovedAtItsThirdAdvance) {
    ClockScope clock;
    std::vector<InGameData::MetaTechData> techs{
        MakeTech(1, {{.effectId = 11, .target = goh, .method = additive, .stat = militaryA, .value = 5, .duration = 3}})};
    TestWorld world(MakeMeta({}, {MakeZone("z1", 1000, 1)}, {MakeGate({.id = 1, .zones = {"z1"}})}, techs));
    GoH& gate = world.Gate(1);
    world.Card(1).ApplyTech(gate, static_cast<Gameplay::Detail::Demon*>(nullptr));
    for (int turn = 1; turn <= 3; ++turn) {
        EXPECT_EQ(gate.TechManager().AppliedTechs().size(), 1u) << turn;
        CatchUpTurns(1);
    }
    EXPECT_TRUE(gate.TechManager().AppliedTechs().empty());
    // Removal alone is not enough: the active stats must also be rebuilt without the effect, back
    // to the zone's base of 1.
    EXPECT_EQ(gate.GoHActiveStats().ZoneStats()[0].MilitaryA(), 1);
}

// Covers two ways a tech can end other than by its duration. A gate effect marked ownedBySource
// lives as long as its buyer's service, while one without an owner lives as long as the gate is
// open. An effect on the demon itself sits in the slot's manager, which ages at a different phase
// from the gate's manager.
TEST(TechManagers, TechsEndWhenTheGateStopsBeingOpenOrTheirDemonLeaves) {
    ClockScope clock;
    std::vector<InGameData::MetaTechData> techs{
        MakeTech(1, {{.effectId = 11, .target = goh, .stat = militaryA}}),                       // nobody's
        MakeTech(2, {{.effectId = 12, .target = goh, .stat = militaryA}}, /*ownedBySource=*/true),  // the buyer's
        MakeTech(3, {{.effectId = 13, .target = demonSelf, .stat = destructionA}})};
    TestWorld world(MakeMeta({MakeDemon({.id = 1, .lifetimeMinutes = 2, .tiers = {{2, 3}}})}, {MakeZone("z1", 100000)},
                         {MakeGate({.id = 1, .zones = {"z1"}, .closeAt = 10})}, techs));
    GoH& gate = world.Gate(1);
    Gameplay::Detail::GoHSlot& slot = *gate.SlotList()[0];
    ASSERT_TRUE(slot.AssignDemon(&world.Demon(1)).Ok());
    world.Card(1).ApplyTech(gate, static_cast<Gameplay::Detail::Demon*>(nullptr));
    // Both go through the tree with the demon as source; that link is what lets tech 2 end
    // together with the demon's service.
    world.Demon(1).TechTree().ApplyTech(world.Card(2), &gate, &world.Demon(1));
    world.Demon(1).TechTree().ApplyTech(world.Card(3), &gate, &world.Demon(1));
    // Effects 11 and 12 target the gate and share its manager, while effect 13 targets the demon
    // and lands in the slot's.
    ASSERT_EQ(gate.TechManager().AppliedTechs().size(), 2u);
    ASSERT_EQ(slot.TechManager().AppliedTechs().size(), 1u);

    CatchUpTurns(3);  // main phase 3 finds the service of 2 turns done: the demon is ready
    EXPECT_TRUE(slot.Ready());
    ASSERT_EQ(gate.TechManager().AppliedTechs().size(), 1u);  // the buyer's tech ended with its service
    EXPECT_EQ(gate.TechManager().AppliedTechs()[0].EffectId(), 11);
    EXPECT_EQ(slot.TechManager().AppliedTechs().size(), 1u);  // the slot's techs advance next start phase
    CatchUpTurns(1);
    // One more turn gives the slot's manager the start phase at which it notices that the demon's
    // service is over.
    EXPECT_TRUE(slot.TechManager().AppliedTechs().empty());

    CatchUpTurns(10);  // the gate closes: its own tech goes at the next advance
    EXPECT_TRUE(gate.TechManager().AppliedTechs().empty());
}

// Using a tech through the tree costs heat equal to the ceiling of tier × heat damage × 0.4, with
// tiers counted from 1. For heat damage 25 that is 10, 20 and 30 for tiers 1 to 3.
TEST(TechCard, UsingATreeTechHeatsTheGateByTierAndHeatDamage) {
    ClockScope clock;
    std::vector<InGameData::MetaTechData> techs{MakeTech(1, {{.effectId = 11}}), MakeTech(2, {{.effectId = 12}}),
                                                MakeTech(3, {{.effectId = 13}})};
    TestWorld world(MakeMeta({MakeDemon({.id = 1, .heatDamage = 25, .tiers = {{1}, {2}, {3}}})}, {MakeZone("z1", 1000)},
                         {MakeGate({.id = 1, .zones = {"z1"}})}, techs));
    GoH& gate = world.Gate(1);
    ASSERT_TRUE(gate.SlotList()[0]->AssignDemon(&world.Demon(1)).Ok());
    // The summon itself adds the demon's heat damage once, which is the starting point for the
    // sums below.
    ASSERT_EQ(gate.Heat(), 25);
    Gameplay::DemonCard* card = world.cards.GetCard(1);
    world.Demon(1).TechTree().ApplyTech(world.Card(2), &gate, card);
    EXPECT_EQ(gate.Heat(), 45);  // ceiling of 2 × 25 × 0.4
    // Tier 3 adds 3 × 25 × 0.4 = 30 to the 45 already there.
    world.Demon(1).TechTree().ApplyTech(world.Card(3), &gate, card);
    EXPECT_EQ(gate.Heat(), 75);
    world.Demon(1).TechTree().ApplyTech(world.Card(1), &gate, card);
    EXPECT_EQ(gate.Heat(), 85);
    // Ids are kept in order of use, not sorted and not grouped by tier.
    EXPECT_EQ(world.Demon(1).GetUsedTechsIds(), (std::vector<int>{2, 3, 1}));
}

// Demon 1 of clan 0 is the source of all four techs, and demons 2 and 3 share clan 1. The values
// are separate powers of ten, so each digit of a result tells which effect arrived.
TEST(TechCard, EffectsReachTheSlotsTheyTarget) {
    ClockScope clock;
    std::vector<InGameData::MetaTechData> techs{
        MakeTech(1, {{.effectId = 11, .target = demonSelf, .stat = destructionA, .value = 1}}),
        MakeTech(2, {{.effectId = 12, .target = corruptors, .stat = destructionA, .value = 10}}),
        MakeTech(3, {{.effectId = 13, .target = demonAll, .stat = destructionA, .value = 100}}),
        MakeTech(4, {{.effectId = 14, .target = techTreeSelf, .stat = destructionA, .value = 1000},
                 {.effectId = 15, .target = goh, .stat = heat, .value = 7}})};
    TestWorld world(MakeMeta({MakeDemon({.id = 1, .clan = 0, .destructionA = 0}), MakeDemon({.id = 2, .clan = 1, .destructionA = 0}),
                          MakeDemon({.id = 3, .clan = 1, .destructionA = 0})},
                         {MakeZone("z1", 1000)}, {MakeGate({.id = 1, .zones = {"z1"}, .slots = 4, .heatCap = 100})}, techs));
    GoH& gate = world.Gate(1);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(gate.SlotList()[i]->AssignDemon(&world.Demon(i + 1)).Ok());
    // The cards are applied directly instead of through the tree, so no heat for using a tier
    // mixes into the heat checked at the end.
    for (int id = 1; id <= 4; ++id) world.Card(id).ApplyTech(gate, &world.Demon(1));
    std::vector<int> destruction;
    for (const auto* slot : gate.SlotList()) destruction.push_back(slot->DemonActiveStats().DestructionA());
    // Slot 0 gets 1 + 100, the two clan 1 slots get 10 + 100, and the empty fourth slot stays at
    // 0. The 1000 aimed at techTreeSelf shows up in no slot.
    EXPECT_EQ(destruction, (std::vector<int>{101, 110, 110, 0}));
    EXPECT_EQ(gate.GoHActiveStats().Heat(), 30 + 7);  // the summons' heat, then the gate effect
}

// One used tech per tier is enough to open the next, so case {2} opens tech 3 although tech 1 is
// unused. The tier check comes before the used check: in case {3} tech 3 reads as unavailable
// although it is in the used list, because tier 1 has none.
TEST(DemonTechTree, ATierOpensOnceEveryEarlierTierHasAUsedTech) {
    ClockScope clock;
    std::vector<InGameData::MetaTechData> techs{MakeTech(1, {}), MakeTech(2, {}), MakeTech(3, {}), MakeTech(4, {})};
    struct Case {
        std::vector<int> used;
        std::vector<TechSlotState> states;  // of techs 1, 2, 3, 4
    };
    using S = TechSlotState;
    const Case cases[] = {
        {{}, {S::available, S::available, S::unavailable, S::unavailable}},
        {{2}, {S::available, S::used, S::available, S::unavailable}},
        {{1, 2}, {S::used, S::used, S::available, S::unavailable}},
        {{3}, {S::available, S::available, S::unavailable, S::unavailable}},  // tier 1 still closes tier 2
        {{2, 3}, {S::available, S::used, S::used, S::available}},  // a tech in no tier is open once all are
    };
    for (const Case& c : cases) {
        InGameData::PlayerGameData player;
        // Usage is fed in through the saved player data, so no gate or summon is needed to set up
        // a state.
        player.demons.push_back({.metaDemonId = 1, .usedTechsIds = c.used});
        TestWorld world(MakeMeta({MakeDemon({.id = 1, .tiers = {{1, 2}, {3}}})}, {MakeZone("z1", 10)}, {}, techs), player);
        const Gameplay::Detail::DemonTechTree& tree = world.Demon(1).TechTree();
        for (int id = 1; id <= 4; ++id) EXPECT_EQ(tree.GetTechSlotState(world.Card(id)), c.states[id - 1]) << id;
        // GetTechTire counts tiers from 1 and returns 0 for a tech that the tree does not hold.
        // Tier() further down takes an index from 0.
        EXPECT_EQ(tree.GetTechTire(world.Card(1)), 1);
        EXPECT_EQ(tree.GetTechTire(world.Card(3)), 2);
        EXPECT_EQ(tree.GetTechTire(world.Card(4)), 0);
    }
}

// A bad id in the data costs just that entry, and a demon without a gate cannot use a tech. In
// both cases the tree logs and carries on.
TEST(DemonTechTree, SkipsUnknownIdsAndNeedsAGate) {
    ClockScope clock;
    // Must exist before the world, because the missing id 42 is logged while the world builds its
    // trees.
    LogCapture log;
    TestWorld world(MakeMeta({MakeDemon({.id = 1, .tiers = {{1, 42}, {}}})}, {MakeZone("z1", 10)}, {}, {MakeTech(1, {{.effectId = 1}})}));
    const Gameplay::Detail::DemonTechTree& tree = world.Demon(1).TechTree();
    EXPECT_EQ(log.Count("Tech Card with id not found: 42"), 1);
    // The empty second tier still counts, so tier numbers stay in step with the data even when a
    // tier has no usable tech.
    ASSERT_EQ(tree.TierCount(), 2);
    EXPECT_EQ(tree.Tier(0).size(), 1u);
    // With a null gate the call returns without recording the tech, so the demon can still use it
    // after a summon.
    world.Demon(1).TechTree().ApplyTech(world.Card(1), nullptr, &world.Demon(1));
    EXPECT_EQ(log.Count("Tried to apply a tech to an unsummoned Demon, GoH == null"), 1);
    EXPECT_TRUE(tree.UsedTechs().empty());
}

// Unsummoning clears both traces of a used tech: the id in the demon's tree and the effect in the
// slot's manager. The next summon starts with a fresh tree.
TEST(DemonTechTree, UsageBelongsToOneSummon) {
    ClockScope clock;
    TestWorld world(MakeMeta({MakeDemon({.id = 1, .tiers = {{1}}})}, {MakeZone("z1", 10000)}, {MakeGate({.id = 1, .zones = {"z1"}})},
                         {MakeTech(1, {{.effectId = 1, .target = demonSelf}})}));
    GoH& gate = world.Gate(1);
    Gameplay::Detail::GoHSlot& slot = *gate.SlotList()[0];
    ASSERT_TRUE(slot.AssignDemon(&world.Demon(1)).Ok());
    world.Demon(1).TechTree().ApplyTech(world.Card(1), &gate, &world.Demon(1));
    EXPECT_EQ(world.Demon(1).GetUsedTechsIds(), std::vector<int>{1});
    EXPECT_FALSE(slot.TechManager().AppliedTechs().empty());
    slot.UnsummonDemon();
    EXPECT_TRUE(world.Demon(1).GetUsedTechsIds().empty());
    EXPECT_TRUE(slot.TechManager().AppliedTechs().empty());
}

// A load has to keep the saved list as it is. Feeding the effects through the usual newest-first
// insertion would swap the two constants and change the stat.
TEST(TechRestore, RebuildsSavedEffectsInTheirSavedOrder) {
    ClockScope clock;
    // Two constants on one stat: the first in the list wins only if the order survives the load.
    std::vector<InGameData::MetaTechData> techs{
        MakeTech(1, {{.effectId = 11, .target = goh, .method = constant, .stat = militaryA, .value = 5}}),
        MakeTech(2, {{.effectId = 12, .target = goh, .method = constant, .stat = militaryA, .value = 9}}),
        MakeTech(3, {{.effectId = 13, .target = goh, .method = factor, .stat = militaryA, .value = 1.5f, .frequency = 2}})};
    InGameData::PlayerGameData player;
    InGameData::GoHData saved;
    saved.metaGohId = 1;
    // The third entry carries a grown value of 2.25 and a running cooldown, which differ from the
    // 1.5 in its definition, so a load that rebuilt the effect from the definition would show.
    saved.appliedEffects = {{.effectId = 12, .ownerGoHId = 1, .ownerDemonId = -1, .turnsLeft = 7, .accumulatedEffect = 9, .coolDown = 0},
                            {.effectId = 11, .ownerGoHId = 1, .ownerDemonId = -1, .turnsLeft = -1, .accumulatedEffect = 5, .coolDown = 0},
                            {.effectId = 13, .ownerGoHId = 1, .ownerDemonId = -1, .turnsLeft = 4, .accumulatedEffect = 2.25f, .coolDown = 1}};
    player.goh.push_back(saved);
    TestWorld world(MakeMeta({}, {MakeZone("z1", 10, 1)}, {MakeGate({.id = 1, .zones = {"z1"}})}, techs), player);
    GoH& gate = world.Gate(1);
    std::vector<int> order;
    for (const GoHTech& tech : gate.TechManager().AppliedTechs()) order.push_back(tech.EffectId());
    EXPECT_EQ(order, (std::vector<int>{12, 11, 13}));
    // The list acts from front to back: effect 12 sets 9, effect 11 then sets 5, and the factor
    // gives 11.25, rounded up to 12. With the constants swapped it would be 9 × 2.25 = 20.25,
    // hence 21.
    EXPECT_EQ(gate.GoHActiveStats().ZoneStats()[0].MilitaryA(), 12);  // ceil(2.25 × 5)
    const std::vector<InGameData::TechEffectData> again = gate.GetAppliedEffects();
    ASSERT_EQ(again.size(), 3u);
    // Saving again straight after the load returns the same progress, so a save and load cycle
    // neither ages an effect nor resets it.
    EXPECT_EQ(again[2].accumulatedEffect, 2.25f);
    EXPECT_EQ(again[2].coolDown, 1);
    EXPECT_EQ(again[2].turnsLeft, 4);
    EXPECT_EQ(again[0].turnsLeft, 7);
}

// The unknown id 99 stops the loop instead of being skipped. The third entry is valid, yet it is
// not restored, so one tech remains and not two.
TEST(TechRestore, AnEffectNoLongerDefinedEndsTheRestoration) {
    ClockScope clock;
    LogCapture log;
    std::vector<InGameData::MetaTechData> techs{MakeTech(1, {{.effectId = 11, .target = goh}})};
    InGameData::PlayerGameData player;
    InGameData::GoHData saved;
    saved.metaGohId = 1;
    saved.appliedEffects = {{.effectId = 11, .ownerGoHId = 1}, {.effectId = 99, .ownerGoHId = 1}, {.effectId = 11, .ownerGoHId = 1}};
    player.goh.push_back(saved);
    TestWorld world(MakeMeta({}, {MakeZone("z1", 10)}, {MakeGate({.id = 1, .zones = {"z1"}})}, techs), player);
    EXPECT_EQ(world.Gate(1).TechManager().AppliedTechs().size(), 1u);
    EXPECT_EQ(log.Count("Required Tech Effect Id not found: 99"), 1);
}

// The preview sorts a tech's effects into those that act on the given demon and those that act on
// the gate, and flags the slots that would change. Demon 1 sits in slot 2 and demon 2 in slot 0,
// while slot 1 stays empty.
TEST(TechPreviewInfo, ListsTheEffectsAndTheSlotsATechWouldTouch) {
    ClockScope clock;
    std::vector<InGameData::MetaTechData> techs{
        MakeTech(1, {{.effectId = 11, .target = demonSelf}, {.effectId = 12, .target = goh}}),
        MakeTech(2, {{.effectId = 21, .target = corruptors}, {.effectId = 22, .target = wanderers}}),
        MakeTech(3, {{.effectId = 31, .target = demonAll}, {.effectId = 32, .target = techTreeSelf}})};
    TestWorld world(MakeMeta({MakeDemon({.id = 1, .clan = 1}), MakeDemon({.id = 2, .clan = 2})}, {MakeZone("z1", 10)},
                         {MakeGate({.id = 1, .zones = {"z1"}})}, techs));
    GoH& gate = world.Gate(1);
    ASSERT_TRUE(gate.SlotList()[0]->AssignDemon(&world.Demon(2)).Ok());
    ASSERT_TRUE(gate.SlotList()[2]->AssignDemon(&world.Demon(1)).Ok());
    struct Case {
        int tech;
        size_t selfEffects, gateEffects;
        std::array<bool, 3> slots;
    };
    // Of tech 2's two clan effects just one fits demon 1 of clan 1. Tech 3 reaches both occupied
    // slots but not the empty one, and its techTreeSelf effect is counted in neither list.
    const Case cases[] = {{1, 1, 1, {false, false, true}}, {2, 1, 0, {false, false, true}}, {3, 1, 0, {true, false, true}}};
    for (const Case& c : cases) {
        const ::Utility::TechPreviewInfo info(world.Card(c.tech), &world.Demon(1), gate);
        EXPECT_EQ(info.selfTechEffects.size(), c.selfEffects) << c.tech;
        EXPECT_EQ(info.gohTechs.size(), c.gateEffects) << c.tech;
        EXPECT_EQ(info.affectedSlots, c.slots) << c.tech;
    }
}

// A preview runs the effects on a copy of the picture the player sees: 5 × 3 = 15 for the demon
// and 1 + 4 = 5 for the zone. The active stats are read afterwards, to show that neither call left
// anything behind.
TEST(Previews, ShowTheStatsATechWouldGiveWithoutChangingAnything) {
    ClockScope clock;
    std::vector<InGameData::MetaTechData> techs{
        MakeTech(1, {{.effectId = 11, .target = demonSelf, .method = factor, .stat = destructionA, .value = 3},
                 {.effectId = 12, .target = goh, .method = additive, .stat = cultureA, .value = 4}})};
    TestWorld world(MakeMeta({MakeDemon({.id = 1, .destructionA = 5})}, {MakeZone("z1", 10, 0, 1)}, {MakeGate({.id = 1, .zones = {"z1"}})}, techs));
    GoH& gate = world.Gate(1);
    Gameplay::Detail::GoHSlot& slot = *gate.SlotList()[0];
    ASSERT_TRUE(slot.AssignDemon(&world.Demon(1)).Ok());
    const ::Utility::TechPreviewInfo info(world.Card(1), &world.Demon(1), gate);
    EXPECT_EQ(slot.PreviewStatsWithTech(info.selfTechEffects).DestructionA(), 15);
    EXPECT_EQ(gate.PreviewTechs(info.gohTechs).ZoneStats()[0].CultureA(), 5);
    EXPECT_EQ(slot.DemonActiveStats().DestructionA(), 5);
    EXPECT_EQ(gate.GoHActiveStats().ZoneStats()[0].CultureA(), 1);
    EXPECT_TRUE(slot.TechManager().AppliedTechs().empty());
}
