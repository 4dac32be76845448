/*
 * Exercises the slots of a gate through a small world built from metadata and, in some tests,
 * saved player data: who may enter a slot, how service turns add up, and how a demon leaves. Each
 * test puts a ClockScope in place before it builds its TestWorld, then assigns a demon and runs
 * turns with CatchUpTurns. Results are read from the slot's getters and from counters hooked to
 * slot and gate events. Turn time is global state in GameTurnManager, and some tests change it in
 * the middle of a service.
 */
#include <gtest/gtest.h>

#include <vector>

#include "gameplay/gates/GoH.h"
#include "tests/gameplay/support/TestWorld.h"

using namespace TestContent;
using Gameplay::Detail::GoHSlot;
using Gameplay::Detail::GoHState;
using TestSupport::CatchUpTurns;
using TestSupport::ClockScope;
using TestSupport::LogCapture;
using TestSupport::TestWorld;

TEST(GoHSlot, AcceptsLevelsFromOneBelowTheMinimumToTheMaximum) {
    struct Case {
        int level;
        bool valid;
    };
    // The gate asks for levels 3 to 5. Level 2 still passes because one below the minimum is
    // allowed, while 1 and 6 are the nearest levels refused.
    const Case cases[] = {{0, false}, {1, false}, {2, true}, {3, true}, {5, true}, {6, false}, {13, false}};
    for (const Case& c : cases) {
        ClockScope clock;
        LogCapture log;
        InGameData::PlayerGameData player;
        player.demons.push_back({.metaDemonId = 1, .level = c.level});
        TestWorld world(MakeMeta({MakeDemon({.id = 1})}, {MakeZone("z1", 1000)},
                             {MakeGate({.id = 1, .zones = {"z1"}, .minLevel = 3, .maxLevel = 5})}),
                        player);
        EXPECT_EQ(world.Gate(1).SlotList()[0]->IsDemonValid(&world.Demon(1)), c.valid) << c.level;
        // A refusal must log its reason exactly once, and an accepted level must not log it at
        // all.
        EXPECT_EQ(log.Count("Wrong level range3, 5"), c.valid ? 0 : 1) << c.level;
    }
}

TEST(GoHSlot, RefusesBannedDemonsAndOccupiedSlots) {
    ClockScope clock;
    LogCapture log;
    TestWorld world(MakeMeta({MakeDemon({.id = 1}), MakeDemon({.id = 2})}, {MakeZone("z1", 1000)},
                         {MakeGate({.id = 1, .zones = {"z1"}, .bannedDemonIds = {2}})}));
    GoHSlot& slot = *world.Gate(1).SlotList()[0];
    EXPECT_FALSE(slot.IsDemonValid(&world.Demon(2)));
    EXPECT_EQ(log.Count("Banned Demon"), 1);
    ASSERT_TRUE(slot.AssignDemon(&world.Demon(1)).Ok());
    // Demon 1 is not banned and was accepted a moment ago, so only occupancy can refuse it now,
    // even though it is itself the occupant.
    EXPECT_FALSE(slot.IsDemonValid(&world.Demon(1)));
    EXPECT_EQ(log.Count("Slot Occupied"), 1);
}

TEST(GoHSlot, AnInvalidSummonFailsAndLeavesTheSlotAlone) {
    ClockScope clock;
    LogCapture log;
    TestWorld world(MakeMeta({MakeDemon({.id = 1}), MakeDemon({.id = 2})}, {MakeZone("z1", 1000)},
                         {MakeGate({.id = 1, .zones = {"z1"}, .bannedDemonIds = {2}})}));
    GoHSlot& slot = *world.Gate(1).SlotList()[0];
    int summons = 0;
    // Hooked up before both failing calls, so a summon event raised by either of them would be
    // counted.
    slot.OnDemonSummoned.Add([&](GoHSlot&, Gameplay::Detail::Demon&) { ++summons; });

    const Gameplay::Status banned = slot.AssignDemon(&world.Demon(2));
    ASSERT_FALSE(banned.Ok());
    EXPECT_EQ(banned.Error().Message, "Assigning invalid demon to slot");
    EXPECT_EQ(banned.Error().Kind, Gameplay::GameplayErrorKind::InvalidDemon);

    // A null demon gives the same error message as a banned one; only the extra log line tells the
    // two apart.
    const Gameplay::Status none = slot.AssignDemon(nullptr);
    ASSERT_FALSE(none.Ok());
    EXPECT_EQ(none.Error().Message, "Assigning invalid demon to slot");
    EXPECT_EQ(log.Count("Assingning null demon to slot"), 1);

    EXPECT_EQ(slot.CurrentDemon(), nullptr);
    EXPECT_EQ(summons, 0);
    // Heat belongs to successful summons, so two refused ones must leave it at zero.
    EXPECT_EQ(world.Gate(1).Heat(), 0);
}

TEST(GoHSlot, AServiceOfNinetyMinutesIsReadyAtTheNinetyFirstMainPhase) {
    ClockScope clock;
    TestWorld world(MakeMeta({MakeDemon({.id = 1, .destructionA = 0, .lifetimeMinutes = 90})}, {MakeZone("z1", 1000)},
                         {MakeGate({.id = 1, .zones = {"z1"}})}));
    Gameplay::Detail::GoH& gate = world.Gate(1);
    GoHSlot& slot = *gate.SlotList()[0];
    ASSERT_TRUE(slot.AssignDemon(&world.Demon(1)).Ok());
    int attacksByDemon = 0;
    // The comparison adds 1 for an attack that carries a demon and 0 otherwise. The event is
    // raised even with destructionA at 0, so the total equals the number of turns the demon
    // attacked.
    gate.OnDemonAttacked.Add([&](const OnDemonAttackInfo& info) { attacksByDemon += info.demon != nullptr; });
    int turn = 0, readyAt = 0, attacksWhenReady = 0;
    CatchUpTurns(120, [&] {
        ++turn;
        // The readyAt check keeps the first ready turn; without it every later turn would
        // overwrite the recorded values.
        if (slot.Ready() && readyAt == 0) {
            readyAt = turn;
            attacksWhenReady = attacksByDemon;
            EXPECT_EQ(slot.TurnsSinceSummon(), 90);
        }
    });
    // Turns 1 to 90 raise the service count to 90. Turn 91 finds the service complete and marks
    // the demon ready without counting further, but the demon still attacks in that turn, which
    // gives 91 attacks.
    EXPECT_EQ(readyAt, 91);
    EXPECT_EQ(attacksWhenReady, 91);
    // A ready demon keeps its slot, and keeps attacking while the gate is open.
    EXPECT_EQ(slot.CurrentDemon(), &world.Demon(1));
    EXPECT_EQ(slot.TurnsSinceSummon(), 90);
    EXPECT_EQ(attacksByDemon, 120);
}

TEST(GoHSlot, TheServiceClockRunsWhileCreatedOrOpenAndStopsWhileClosed) {
    ClockScope clock;
    // Minutes are relative to the start of the clock: the gate already exists at 0, opens at 5 and
    // closes at 15, well before the 90 minutes of service are done.
    TestWorld world(MakeMeta({MakeDemon({.id = 1, .destructionA = 0, .lifetimeMinutes = 90})}, {MakeZone("z1", 1000)},
                         {MakeGate({.id = 1, .zones = {"z1"}, .createAt = -5, .openAt = 5, .closeAt = 15, .destroyAt = 600})}));
    Gameplay::Detail::GoH& gate = world.Gate(1);
    GoHSlot& slot = *gate.SlotList()[0];
    ASSERT_TRUE(slot.AssignDemon(&world.Demon(1)).Ok());
    CatchUpTurns(5);
    EXPECT_EQ(gate.State(), GoHState::open);
    EXPECT_EQ(slot.TurnsSinceSummon(), 5);  // counted while created
    CatchUpTurns(10);
    EXPECT_EQ(gate.State(), GoHState::closed);
    EXPECT_EQ(slot.TurnsSinceSummon(), 15);
    CatchUpTurns(30);
    // Thirty turns behind a closed gate add nothing, so the service stays at 15 of 90 and the
    // demon cannot become ready.
    EXPECT_EQ(slot.TurnsSinceSummon(), 15);
    EXPECT_FALSE(slot.Ready());
}

TEST(GoHSlot, ADestroyedGateSendsItsDemonsAwayAtTheNextMainPhase) {
    ClockScope clock;
    TestWorld world(MakeMeta({MakeDemon({.id = 1})}, {MakeZone("z1", 1000000)},
                         {MakeGate({.id = 1, .zones = {"z1"}, .closeAt = 2, .destroyAt = 4})}));
    Gameplay::Detail::GoH& gate = world.Gate(1);
    GoHSlot& slot = *gate.SlotList()[0];
    ASSERT_TRUE(slot.AssignDemon(&world.Demon(1)).Ok());
    int unsummons = 0;
    gate.OnDemonUnsummoned.Add([&](Gameplay::Detail::GoH&, GoHSlot& s, Gameplay::Detail::Demon& d) {
        EXPECT_EQ(&s, &slot);
        EXPECT_EQ(&d, &world.Demon(1));
        ++unsummons;
    });
    // The gate's destroy time is minute 4, yet the demon is still in its slot after four turns;
    // the fifth turn's main phase removes it and raises the event once.
    CatchUpTurns(4);
    EXPECT_EQ(slot.CurrentDemon(), &world.Demon(1));
    CatchUpTurns(1);
    EXPECT_EQ(slot.CurrentDemon(), nullptr);
    EXPECT_EQ(unsummons, 1);
    EXPECT_EQ(gate.State(), GoHState::destroyed);
}

TEST(GoHSlot, MinutesLeftAreTheSmallerOfServiceAndTimeToClose) {
    ClockScope clock;
    TestWorld world(MakeMeta({MakeDemon({.id = 1, .destructionA = 0, .lifetimeMinutes = 90})}, {MakeZone("z1", 1000)},
                         {MakeGate({.id = 1, .zones = {"z1"}, .closeAt = 50})}));
    GoHSlot& slot = *world.Gate(1).SlotList()[0];
    ASSERT_TRUE(slot.AssignDemon(&world.Demon(1)).Ok());
    // Service would allow 90 minutes but the gate closes in 50, so the smaller value wins. Ten
    // turns later the two are 80 and 40.
    EXPECT_EQ(slot.GetDemonMinutesLeft(), 50.0f);
    CatchUpTurns(10);
    EXPECT_EQ(slot.GetDemonMinutesLeft(), 40.0f);
    // Moving the start back by 30 seconds makes the current turn time earlier, which adds half a
    // minute to the time left before closing.
    Gameplay::GameTurnManager::StartingTime = Gameplay::GameTurnManager::StartingTime.AddSeconds(-30);
    EXPECT_EQ(slot.GetDemonMinutesLeft(), 41.0f);  // 40.5 minutes to close, rounded up
}

TEST(GoHSlot, MinutesLeftOfAServedDemonAreZero) {
    ClockScope clock;
    TestWorld world(MakeMeta({MakeDemon({.id = 1, .destructionA = 0, .lifetimeMinutes = 3})}, {MakeZone("z1", 1000)},
                         {MakeGate({.id = 1, .zones = {"z1"}})}));
    GoHSlot& slot = *world.Gate(1).SlotList()[0];
    ASSERT_TRUE(slot.AssignDemon(&world.Demon(1)).Ok());
    // Three turns complete the service and the fourth marks the demon ready.
    CatchUpTurns(4);
    EXPECT_TRUE(slot.Ready());
    EXPECT_EQ(slot.GetDemonMinutesLeft(), 0.0f);
}

TEST(GoH, AcceleratingDeliversTheRemainingWholeMinutesAsOneAttack) {
    ClockScope clock(T0(), 6);  // 6-second turns: each turn is a tenth of a minute of service
    TestWorld world(MakeMeta({MakeDemon({.id = 1, .destructionA = 1, .lifetimeMinutes = 31})}, {MakeZone("z1", 1000000)},
                         {MakeGate({.id = 1, .zones = {"z1"}})}));
    Gameplay::Detail::GoH& gate = world.Gate(1);
    GoHSlot& slot = *gate.SlotList()[0];
    ASSERT_TRUE(slot.AssignDemon(&world.Demon(1)).Ok());
    CatchUpTurns(3);
    // Three turns of 6 seconds are 0.3 minutes, leaving 30.7 of 31. Tenths have no exact binary
    // form, hence the tolerant comparison.
    EXPECT_FLOAT_EQ(slot.GetDemonMinutesLeft(), 30.7f);
    std::vector<OnDemonAttackInfo> attacks;
    // Subscribed after the three ordinary turns, so the list holds only what the acceleration
    // delivers.
    gate.OnDemonAttacked.Add([&](const OnDemonAttackInfo& info) { attacks.push_back(info); });
    int unsummons = 0;
    gate.OnDemonUnsummoned.Add([&](Gameplay::Detail::GoH&, GoHSlot&, Gameplay::Detail::Demon&) { ++unsummons; });
    ASSERT_TRUE(gate.AccelerateDemonInSlot(0).Ok());
    ASSERT_EQ(attacks.size(), 1u);
    EXPECT_TRUE(attacks[0].isAcceleratedAttack);
    // The 30.7 minutes left are cut to 30 whole minutes, or 1,800 seconds; the fraction brings no
    // kills.
    EXPECT_EQ(attacks[0].kills, 270000);  // (1/2) × 5 × 1,800 s × 60
    EXPECT_EQ(slot.CurrentDemon(), nullptr);
    EXPECT_EQ(unsummons, 1);
    // Acceleration has emptied the slot, so a second call has no demon to act on. Both this and
    // slot index 7 are reported through the returned status.
    EXPECT_FALSE(gate.AccelerateDemonInSlot(0).Ok());
    EXPECT_FALSE(gate.AccelerateDemonInSlot(7).Ok());
}

TEST(GoHSlot, RestoresItsDemonFromTheSaveAndDropsADemonThatNoLongerExists) {
    ClockScope clock;
    InGameData::PlayerGameData player;
    InGameData::GoHData saved;
    saved.metaGohId = 1;
    // Demon 99 has no metadata in this world, so its slot must come back empty with its saved 5
    // turns cleared to 0.
    saved.slots = {{.currentDemon = 1, .timeSinceSummon = 12}, {.currentDemon = 99, .timeSinceSummon = 5}, {}};
    // An id of -1 stands for a slot saved without a demon.
    saved.slots[2].currentDemon = -1;
    player.goh.push_back(saved);
    TestWorld world(MakeMeta({MakeDemon({.id = 1, .destructionA = 4})}, {MakeZone("z1", 1000)}, {MakeGate({.id = 1, .zones = {"z1"}})}),
                    player);
    const auto& slots = world.Gate(1).SlotList();
    EXPECT_EQ(slots[0]->CurrentDemon(), &world.Demon(1));
    EXPECT_EQ(slots[0]->TurnsSinceSummon(), 12);
    // The save holds only the id and the turns, so the active stats have to be rebuilt from the
    // demon's metadata on restore.
    EXPECT_EQ(slots[0]->DemonActiveStats().DestructionA(), 4);
    EXPECT_EQ(slots[1]->CurrentDemon(), nullptr);
    EXPECT_EQ(slots[1]->TurnsSinceSummon(), 0);
    EXPECT_EQ(slots[2]->CurrentDemon(), nullptr);
    EXPECT_EQ(world.Gate(1).Heat(), 0);  // a restored demon is not a new summon
}

// The lifetime read every turn follows a level-up and a new turn length during the service.
TEST(GoHSlot, TheLifetimeFollowsTheDemonsLevelAndTheTurnLength) {
    struct Case {
        const char* change;
        int levelUps;
        int turnSeconds;
        float lifeTimeInTurns;
    };
    // With 60-second turns, 2 minutes are 2 turns, and the second level's 5 minutes are 5 turns.
    // With 30-second turns, the same 2 minutes become 4 turns.
    for (const Case c : {Case{"none", 0, 60, 2.0f}, Case{"level-up", 1, 60, 5.0f}, Case{"30-second turns", 0, 30, 4.0f}}) {
        ClockScope clock;
        InGameData::MetaDemonData demon = MakeDemon({.id = 1, .lifetimeMinutes = 2});
        // Index 1 is the lifetime at the second level, reached by a single level-up.
        demon.lifeTimes[1] = 5;
        TestWorld world(MakeMeta({demon}, {MakeZone("z1", 1'000'000)}, {MakeGate({.id = 1, .zones = {"z1"}, .slots = 1})}));
        GoHSlot& slot = *world.Gate(1).SlotList()[0];
        ASSERT_TRUE(slot.AssignDemon(&world.Demon(1)).Ok());
        // A lifetime stored during this turn would still read 2 below, so the later check fails if
        // the value is not worked out afresh.
        CatchUpTurns(1);  // read at the first level and turn length
        for (int i = 0; i < c.levelUps; ++i) world.Demon(1).LevelUp();
        Gameplay::GameTurnManager::TurnDuration = c.turnSeconds;
        EXPECT_EQ(slot.LifeTimeInTurns(), c.lifeTimeInTurns) << c.change;
    }
}
