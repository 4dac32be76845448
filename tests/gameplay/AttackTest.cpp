/*
 * Checks what one slot's attack does to a gate: deaths per zone, corruption gained, heat written
 * back and the record handed to listeners. The tests build a ClockScope, then a TestWorld from
 * small hand-made data, and attack either directly with AttackWithDemonInSlot or through whole
 * turns with CatchUpTurns. The direct call isolates one slot and a chosen duration in seconds; the
 * turn runs go through the slots in order and show when a gate stops attacking. Results are read
 * from the published records and from the gate itself, which must agree.
 */
#include <gtest/gtest.h>

#include <vector>

#include "gameplay/gates/GoH.h"
#include "gameplay/gates/GoHUtility.h"
#include "tests/gameplay/support/TestWorld.h"

using namespace TestContent;
using Gameplay::Detail::GoHState;
using TestSupport::ClockScope;
using TestSupport::TestWorld;

namespace {

// Collects the records of one gate in the order they are raised. The listener holds `this` and is
// not removed, so the object must stay where it was built, and the gate must raise no attack once
// it is gone.
struct Attacks {
    explicit Attacks(Gameplay::Detail::GoH& gate) { gate.OnDemonAttacked.Add([this](const OnDemonAttackInfo& i) { seen.push_back(i); }); }
    std::vector<OnDemonAttackInfo> seen;
};

}  // namespace

TEST(Attack, KillsFollowTheFormula) {
    struct Case {
        int destructionA, corruptionA, militaryA, cultureA, population, deaths, corruption, duration;
        int kills, corruptionGain;
    };
    // The expected kills fit two parts, added and then rounded up. First row: 2 / (4 × (1 + 3)) ×
    // 10 × 3600 = 4,500 and (1 + 60 / 30) / (1 + 4) × 60 × 30 = 1,080. In the second row half the
    // zone is dead and the corruption part shrinks to a sixteenth, so 4,567.5 becomes 4,568. Kills
    // grow in step with the duration: 1,800 seconds give 30 × 5,580 = 167,400.
    const Case cases[] = {
        {2, 1, 3, 4, 10000, 0, 60, 60, 5580, 1},     // 4,500 destruction + 1,080 corruption
        {2, 1, 3, 4, 10000, 5000, 60, 60, 4568, 1},  // corruption part fades to 67.5
        {1, 0, 0, 0, 10000, 0, 0, 60, 9000, 0},
        {1, 0, 0, 0, 5000, 0, 0, 60, 5000, 0},  // capped at the survivors
        {0, 0, 0, 0, 10000, 0, 0, 60, 0, 0},
        {0, 3, 0, 0, 10000, 0, 0, 60, 5400, 3},      // corruption alone: 3 × 1 × 60 × 30
        {2, 1, 3, 4, 1000000, 0, 60, 1800, 167400, 30},  // one accelerated attack of 30 minutes
        {2, 1, 3, 4, 10000, 0, 60, 30, 2790, 1},     // half a turn still gains a whole point
    };
    for (const Case& c : cases) {
        ClockScope clock;
        TestWorld world(MakeMeta({MakeDemon({.id = 1, .destructionA = c.destructionA, .corruptionA = c.corruptionA})},
                             {MakeZone("z1", c.population, c.militaryA, c.cultureA)},
                             {MakeGate({.id = 1, .zones = {"z1"}, .startingCorruption = c.corruption})}));
        Gameplay::Detail::GoH& gate = world.Gate(1);
        // Deaths set before the attack lower the survivors, which both caps the kills and weakens
        // the corruption part.
        gate.MapZones()[0]->SetKills(c.deaths);
        ASSERT_TRUE(gate.SlotList()[0]->AssignDemon(&world.Demon(1)).Ok());
        Attacks attacks(gate);
        gate.AttackWithDemonInSlot(c.duration, 0, false);
        // An ASSERT, because the next lines index the first record.
        ASSERT_EQ(attacks.seen.size(), 1u);
        EXPECT_EQ(attacks.seen[0].kills, c.kills) << c.destructionA << "/" << c.corruptionA << " deaths " << c.deaths;
        EXPECT_EQ(attacks.seen[0].demon, &world.Demon(1));
        EXPECT_EQ(attacks.seen[0].goh, &gate);
        EXPECT_EQ(gate.MapZones()[0]->Deaths(), c.deaths + c.kills);
        EXPECT_EQ(gate.Corruption(), c.corruption + c.corruptionGain);
        // The active stats are a separate computed copy, so they are read after the attack to
        // prove that they follow the gate's own corruption.
        EXPECT_EQ(gate.GoHActiveStats().Corruption(), c.corruption + c.corruptionGain);
    }
}

// The cap is the gate's multiplier times the global limit, here 0.25 × 100 = 25. The attack would
// bring 10 + 50 = 60, and both the stored and the active value must stop at 25.
TEST(Attack, CorruptionStopsAtTheActiveCap) {
    ClockScope clock;
    TestWorld world(MakeMeta({MakeDemon({.id = 1, .destructionA = 0, .corruptionA = 50})}, {MakeZone("z1", 10000)},
                         {MakeGate({.id = 1, .zones = {"z1"}, .corruptionLimitMultiplier = 0.25f, .startingCorruption = 10})}));
    Gameplay::Detail::GoH& gate = world.Gate(1);
    ASSERT_EQ(gate.CorruptionCap(), 25);
    ASSERT_TRUE(gate.SlotList()[0]->AssignDemon(&world.Demon(1)).Ok());
    gate.AttackWithDemonInSlot(60, 0, false);
    EXPECT_EQ(gate.Corruption(), 25);
    EXPECT_EQ(gate.GoHActiveStats().Corruption(), 25);
}

TEST(Attack, TheCorruptionOfTheGateBeforeTheAttackCountsForEveryZone) {
    ClockScope clock;
    // Two identical zones: if the gain of this attack were counted before the second zone, the
    // second zone would lose more.
    TestWorld world(MakeMeta({MakeDemon({.id = 1, .destructionA = 0, .corruptionA = 30})},
                         {MakeZone("z1", 100000), MakeZone("z2", 100000)},
                         {MakeGate({.id = 1, .zones = {"z1", "z2"}, .startingCorruption = 0})}));
    Gameplay::Detail::GoH& gate = world.Gate(1);
    ASSERT_TRUE(gate.SlotList()[0]->AssignDemon(&world.Demon(1)).Ok());
    gate.AttackWithDemonInSlot(60, 0, false);
    // Each zone loses 30 × 60 × 30 = 54,000. With the new corruption of 30 already counted, the
    // second zone would lose 30 / 30 × 60 × 30 = 1,800 more, that is 55,800.
    EXPECT_EQ(gate.MapZones()[0]->Deaths(), 54000);
    EXPECT_EQ(gate.MapZones()[1]->Deaths(), 54000);
    EXPECT_EQ(gate.Corruption(), 30);
}

// Listeners must expect a null demon in a record, since an open gate reports its empty slots too.
// The second gate opens at minute 30 and is still only created, so the same call on it raises no
// record.
TEST(Attack, AnEmptySlotOfAnOpenGatePublishesAnEmptyRecordAndAClosedGateNothing) {
    ClockScope clock;
    TestWorld world(MakeMeta({MakeDemon({.id = 1})}, {MakeZone("z1", 1000)},
                         {MakeGate({.id = 1, .zones = {"z1"}}), MakeGate({.id = 2, .zones = {"z1"}, .openAt = 30})}));
    Attacks open(world.Gate(1)), notYet(world.Gate(2));
    world.Gate(1).AttackWithDemonInSlot(60, 1, false);
    world.Gate(2).AttackWithDemonInSlot(60, 1, false);
    ASSERT_EQ(open.seen.size(), 1u);
    EXPECT_EQ(open.seen[0].demon, nullptr);
    EXPECT_EQ(open.seen[0].kills, 0);
    EXPECT_TRUE(notYet.seen.empty());
    EXPECT_EQ(world.Gate(2).State(), GoHState::created);
}

// The gate's corruption must not turn an empty slot's all-zero stats into kills: with corruption
// 300 the formula would kill 300 / 30 × 60 × 30 per zone and turn.
TEST(Attack, EmptySlotsOfACorruptGateKillNothingAndAddNoCorruption) {
    ClockScope clock;
    TestWorld world(MakeMeta({MakeDemon({.id = 1, .destructionA = 1})}, {MakeZone("z1", 100000)},
                         {MakeGate({.id = 1, .zones = {"z1"}, .startingCorruption = 300})}));
    Gameplay::Detail::GoH& gate = world.Gate(1);
    Attacks attacks(gate);
    TestSupport::CatchUpTurns(10);
    ASSERT_EQ(attacks.seen.size(), 30u);  // three slots, ten turns: every empty slot still publishes
    for (const OnDemonAttackInfo& attack : attacks.seen) {
        EXPECT_EQ(attack.demon, nullptr);
        EXPECT_EQ(attack.kills, 0);
        EXPECT_FALSE(attack.isAcceleratedAttack);
    }
    EXPECT_EQ(gate.MapZones()[0]->Deaths(), 0);
    EXPECT_EQ(gate.Corruption(), 300);

    // A demon in the middle slot attacks as before; the empty slots around it still add nothing.
    ASSERT_TRUE(gate.SlotList()[1]->AssignDemon(&world.Demon(1)).Ok());
    // Emptying the list makes the index of a record equal to its slot number for the single turn
    // that follows.
    attacks.seen.clear();
    TestSupport::CatchUpTurns(1);
    ASSERT_EQ(attacks.seen.size(), 3u);
    EXPECT_EQ(attacks.seen[0].kills, 0);
    EXPECT_EQ(attacks.seen[2].kills, 0);
    EXPECT_EQ(attacks.seen[1].demon, &world.Demon(1));
    EXPECT_GT(attacks.seen[1].kills, 0);
    EXPECT_EQ(gate.MapZones()[0]->Deaths(), attacks.seen[1].kills);
}

// Each of the three demons could kill the whole zone alone. The first slot's kills are capped at
// the 100 survivors, the gate closes within the same turn, and the other two slots publish
// nothing, not even an empty record. The later turns stay silent as well.
TEST(Attack, AGateWipedOutByItsFirstSlotClosesAtOnce) {
    ClockScope clock;
    TestWorld world(MakeMeta({MakeDemon({.id = 1, .destructionA = 5}), MakeDemon({.id = 2, .destructionA = 5}),
                          MakeDemon({.id = 3, .destructionA = 5})},
                         {MakeZone("z1", 100)}, {MakeGate({.id = 1, .zones = {"z1"}})}));
    Gameplay::Detail::GoH& gate = world.Gate(1);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(gate.SlotList()[i]->AssignDemon(&world.Demon(i + 1)).Ok());
    Attacks attacks(gate);
    TestSupport::CatchUpTurns(1);
    ASSERT_EQ(attacks.seen.size(), 1u);
    EXPECT_EQ(attacks.seen[0].kills, 100);
    EXPECT_EQ(gate.CurrentPopulation(), 0);
    EXPECT_EQ(gate.State(), GoHState::closed);  // demons still to collect
    EXPECT_EQ(gate.Corruption(), 0);
    TestSupport::CatchUpTurns(3);
    EXPECT_EQ(attacks.seen.size(), 1u);
}

// The only wave starts at minute 30, so at minute 0 there is no zone to attack. The corruption
// gain belongs to the gate and not to a zone, so it still comes: 0 + 2 = 2.
TEST(Attack, BeforeTheFirstWaveNobodyDiesButCorruptionGrows) {
    ClockScope clock;
    TestWorld world(MakeMeta({MakeDemon({.id = 1, .destructionA = 5, .corruptionA = 2})}, {MakeZone("z1", 1000)},
                         {MakeGate({.id = 1, .zones = {"z1"}, .waves = {{30, {"z1"}}}})}));
    Gameplay::Detail::GoH& gate = world.Gate(1);
    ASSERT_TRUE(gate.SlotList()[0]->AssignDemon(&world.Demon(1)).Ok());
    Attacks attacks(gate);
    gate.AttackWithDemonInSlot(60, 0, false);
    ASSERT_EQ(attacks.seen.size(), 1u);
    EXPECT_EQ(attacks.seen[0].kills, 0);
    EXPECT_EQ(gate.Corruption(), 2);
    EXPECT_TRUE(gate.CurrentZones().empty());
}

// The wave names z2 first, which the gate lacks. CurrentZones keeps a null entry in that place
// instead of closing the gap, so code that walks the list must test each pointer. The zone that
// does exist is attacked as usual: 1 / 4 × 10 × 3600 = 9,000.
TEST(Attack, AWaveZoneTheGateDoesNotHaveIsLoggedAndSkipped) {
    ClockScope clock;
    TestSupport::LogCapture log;
    TestWorld world(MakeMeta({MakeDemon({.id = 1, .destructionA = 1})}, {MakeZone("z1", 100000), MakeZone("z2", 100000)},
                         {MakeGate({.id = 1, .zones = {"z1"}, .waves = {{0, {"z2", "z1"}}}})}));
    Gameplay::Detail::GoH& gate = world.Gate(1);
    ASSERT_TRUE(gate.SlotList()[0]->AssignDemon(&world.Demon(1)).Ok());
    gate.AttackWithDemonInSlot(60, 0, false);
    EXPECT_EQ(log.Count("Zone not found goh_1"), 1);
    EXPECT_EQ(gate.MapZones()[0]->Deaths(), 9000);
    const std::vector<Gameplay::Detail::MapZone*> zones = gate.CurrentZones();
    ASSERT_EQ(zones.size(), 2u);
    EXPECT_EQ(zones[0], nullptr);
    EXPECT_EQ(zones[1], gate.MapZones()[0]);
}

TEST(Attack, ZoneDefencesAreScaledByTheGatesPlayerLevel) {
    ClockScope clock;
    InGameData::MetaData meta = MakeMeta({MakeDemon({.id = 1, .destructionA = 2})}, {MakeZone("z1", 100000, 3, 0)},
                                     {MakeGate({.id = 1, .zones = {"z1"}})});
    meta.globalConfig.gohStatsMultipliers = {1.0, 1.0};  // level 1 doubles the defences
    InGameData::PlayerGameData player;
    InGameData::GoHData saved;
    saved.metaGohId = 1;
    saved.playerLevel = 1;
    player.goh.push_back(saved);
    TestWorld world(std::move(meta), std::move(player));
    Gameplay::Detail::GoH& gate = world.Gate(1);
    // The scale is the first multiplier plus the second times the level: 3 × (1.0 + 1.0 × 1) = 6.
    // The attack must use this scaled defence, which gives 2,571.4 kills, rounded up to 2,572,
    // instead of the 4,500 that the base defence of 3 would allow.
    EXPECT_EQ(gate.GoHActiveStats().ZoneStats()[0].MilitaryA(), 6);
    ASSERT_TRUE(gate.SlotList()[0]->AssignDemon(&world.Demon(1)).Ok());
    gate.AttackWithDemonInSlot(60, 0, false);
    // (1 / 14) × 10 × 3600
    EXPECT_EQ(gate.MapZones()[0]->Deaths(), 2572);
}

TEST(Attack, HeatThatGateTechsGiveTheActiveStatsBecomesTheGatesHeat) {
    ClockScope clock;
    // An additive heat tech: every attack writes the active heat back, so the gate's heat climbs
    // turn after turn without unlocking anything on the way (only AddHeat unlocks).
    TestWorld world(MakeMeta({MakeDemon({.id = 1, .heatDamage = 0})}, {MakeZone("z1", 100000)},
                             {MakeGate({.id = 1, .zones = {"z1"}, .slots = 1, .techIds = {1, 2}, .heatCap = 1000})},
                             {MakeTech(1, {{.effectId = 11, .target = 10, .method = 1, .stat = 0, .value = 7}}),
                              MakeTech(2, {{.effectId = 12, .target = 10, .method = 1, .stat = 3, .value = 1}})}));
    Gameplay::Detail::GoH& gate = world.Gate(1);
    // Two techs under a cap of 1,000 put the unlock steps at 500 and 1,000, so this call reaches
    // exactly the first one. The tech then adds 7 to the active heat only; the gate's own heat
    // stays at 500 until an attack.
    gate.AddHeat(500);  // the first step: the heat tech
    ASSERT_EQ(gate.CurrentTechIndex(), 1);
    ASSERT_EQ(gate.GoHActiveStats().Heat(), 507);
    ASSERT_EQ(gate.Heat(), 500);
    // No demon was assigned, so it is the attack of an empty slot that writes the active 507 back
    // to the gate.
    TestSupport::CatchUpTurns(1);
    EXPECT_EQ(gate.Heat(), 507);
    TestSupport::CatchUpTurns(70);
    EXPECT_EQ(gate.Heat(), 1000);  // capped; the second step was passed without unlocking
    EXPECT_EQ(gate.CurrentTechIndex(), 1);
}
