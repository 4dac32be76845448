/*
 * Follows a gate through its life: the schedule and waves computed by MetaGoH, then the rewards,
 * heat, player level and saved values of GoH, and finally how gates share the turn phases. A
 * gate's state is derived from the clock whenever it is asked for, then overridden by a wipe-out
 * or by having nothing left to collect. Tests of the schedule only move the clock with SetClock,
 * while tests of the turns use CatchUpTurns, where the phases really run. The game clock and the
 * phase events are static, so tests that use them hold a ClockScope.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/gates/GoH.h"
#include "gameplay/gates/MetaGoH.h"
#include "tests/gameplay/support/TestWorld.h"

using namespace TestContent;
using Gameplay::GameTurnManager;
using Gameplay::Detail::GoH;
using Gameplay::Detail::GoHState;
using Gameplay::Detail::MetaGoH;
using TestSupport::CatchUpTurns;
using TestSupport::ClockScope;
using TestSupport::LogCapture;
using TestSupport::TestWorld;

namespace {

// Moves the clock without running any turn, backwards as well as forwards. Nothing attacks and no
// demon ages; only what is computed from the current time changes.
void SetClock(int minutesFromT0) { GameTurnManager::StartingTime = At(minutesFromT0); }

}  // namespace

TEST(MetaGoH, TheScheduleStateFollowsTheDatesInCheckOrder) {
    ClockScope clock;
    const MetaGoH gate =
        MetaGoH::Create(MakeGate({.id = 1, .zones = {"z1"}, .createAt = 10, .openAt = 20, .closeAt = 30, .destroyAt = 40}), 100)
            .Value();
    struct Case {
        int minute;
        GoHState state;
    };
    // Both sides of each date are tested. The new state holds from the exact minute of its date,
    // so minute 19 is still created and minute 20 is open.
    const Case cases[] = {{0, GoHState::queued},  {9, GoHState::queued},  {10, GoHState::created},
                          {19, GoHState::created}, {20, GoHState::open},   {29, GoHState::open},
                          {30, GoHState::closed},  {39, GoHState::closed}, {40, GoHState::destroyed},
                          {9000, GoHState::destroyed}};
    for (const Case& c : cases) {
        SetClock(c.minute);
        EXPECT_EQ(gate.State(), c.state) << c.minute;
    }
    // A date passes at the very moment of the clock.
    GameTurnManager::StartingTime = At(20).AddSeconds(-0.001);
    EXPECT_EQ(gate.State(), GoHState::created);

    // Open after close: once every date has passed the check order decides.
    const MetaGoH odd =
        MetaGoH::Create(MakeGate({.id = 2, .zones = {"z1"}, .createAt = 0, .openAt = 30, .closeAt = 20, .destroyAt = 40}), 100)
            .Value();
    // At minute 25 the close date has passed and the open date has not, so the gate is closed
    // without ever having been open. At 45 the destroy date overrides the others.
    SetClock(25);
    EXPECT_EQ(odd.State(), GoHState::closed);
    SetClock(45);
    EXPECT_EQ(odd.State(), GoHState::destroyed);
}

TEST(MetaGoH, RejectsDatesThatAreNotTwelveDigits) {
    InGameData::MetaGoHData bad = MakeGate({.id = 4, .zones = {"z1"}});
    bad.timeClose = "2026x";
    auto built = MetaGoH::Create(bad, 100);
    ASSERT_FALSE(built.Ok());
    EXPECT_EQ(built.Error().Kind, Gameplay::GameplayErrorKind::InvalidData);
    // The message must name the offending field, so that bad content can be found. One bad date,
    // even in a wave, makes Create fail for the whole gate.
    EXPECT_NE(built.Error().Message.find("timeClose"), std::string::npos);

    InGameData::MetaGoHData badWave = MakeGate({.id = 4, .zones = {"z1"}});
    badWave.waves[0].timeStart = "";
    EXPECT_FALSE(MetaGoH::Create(badWave, 100).Ok());
}

TEST(MetaGoH, TheCorruptionCapRoundsHalvesToEven) {
    struct Case {
        float multiplier;
        int limit;
        int cap;
    };
    // The products 2.5, 3.5 and 4.5 become 2, 4 and 4. These multipliers are exact in binary, so
    // the halves are true ties and not rounding noise; ordinary rounding would give 3, 4 and 5.
    const Case cases[] = {{0.5f, 5, 2}, {0.5f, 7, 4}, {1.5f, 100, 150}, {0.0f, 100, 0}, {2.25f, 2, 4}};
    for (const Case& c : cases) {
        const MetaGoH gate =
            MetaGoH::Create(MakeGate({.id = 1, .zones = {"z1"}, .corruptionLimitMultiplier = c.multiplier}), c.limit).Value();
        EXPECT_EQ(gate.CorruptionCap(), c.cap) << c.multiplier << " × " << c.limit;
    }
}

TEST(MetaGoH, TheCurrentWaveIsTheLatestStartedOneAndTheFirstListedOnATie) {
    ClockScope clock;
    const MetaGoH gate = MetaGoH::Create(MakeGate({.id = 1,
                                               .zones = {"a", "b", "c"},
                                               .waves = {{10, {"a"}}, {20, {"b"}}, {20, {"c"}}, {40, {"a", "b"}}}}),
                                         100)
                             .Value();
    struct Case {
        int minute;
        std::vector<std::string> zones;
    };
    // A wave replaces the one before it and does not add to it. Before the first start the list is
    // empty, and from minute 20 on the second entry wins over the third, which starts at the same
    // time.
    const Case cases[] = {{5, {}}, {10, {"a"}}, {19, {"a"}}, {20, {"b"}}, {39, {"b"}}, {40, {"a", "b"}}};
    for (const Case& c : cases) {
        SetClock(c.minute);
        EXPECT_EQ(gate.GetWaveZoneIds(), c.zones) << c.minute;
    }
}

TEST(GoH, TheRewardDependsOnTheShareOfSurvivors) {
    struct Case {
        int alive;
        const char* reward;
    };
    // The limits are inclusive: no reward above half alive, the first from 50 % down, the second
    // from 25 % down, and the third only when nobody is left. One survivor in 10,000 still means
    // the second reward.
    const Case cases[] = {{10000, ""}, {5001, ""}, {5000, "small"}, {2501, "small"}, {2500, "medium"},
                          {2400, "medium"}, {1, "medium"}, {0, "big"}};
    for (const Case& c : cases) {
        ClockScope clock;
        TestWorld world(MakeMeta({}, {MakeZone("z1", 6000), MakeZone("z2", 4000)},
                             {MakeGate({.id = 1, .zones = {"z1", "z2"}, .rewards = {"small", "medium", "big"}})}));
        GoH& gate = world.Gate(1);
        const int dead = 10000 - c.alive;
        // Fills the first zone before the second. With 2,500 alive there are 7,500 dead, split
        // into 6,000 and 1,500, so the share has to be taken over the whole gate and not zone by
        // zone.
        gate.MapZones()[0]->SetKills(std::min(dead, 6000));
        gate.MapZones()[1]->SetKills(std::max(0, dead - 6000));
        EXPECT_EQ(gate.InitialPopulation(), 10000);
        EXPECT_EQ(gate.CurrentPopulation(), c.alive);
        EXPECT_EQ(gate.CurrentReward(), c.reward) << c.alive;
    }
}

// An initial population of zero would otherwise look like a complete wipe-out and earn the best
// reward.
TEST(GoH, AGateWithoutPopulationOrRewardIdsOffersNoReward) {
    ClockScope clock;
    TestWorld world(MakeMeta({}, {MakeZone("z1", 0), MakeZone("z2", 100)},
                         {MakeGate({.id = 1, .zones = {"z1"}}), MakeGate({.id = 2, .zones = {"z2"}, .rewards = {"only"}})}));
    EXPECT_EQ(world.Gate(1).CurrentReward(), "");
    world.Gate(2).MapZones()[0]->SetKills(100);
    EXPECT_EQ(world.Gate(2).CurrentReward(), "");  // the best tier has no id
}

TEST(GoH, AClosedGateIsDestroyedOnceNothingIsLeftToCollect) {
    ClockScope clock;
    TestWorld world(MakeMeta({MakeDemon({.id = 1, .destructionA = 0})}, {MakeZone("z1", 1000)},
                         {MakeGate({.id = 1, .zones = {"z1"}, .closeAt = 10, .destroyAt = 600})}));
    GoH& gate = world.Gate(1);
    int allClaimed = 0;
    gate.OnAllRewardsClaimed.Add([&](GoH& g) {
        EXPECT_EQ(&g, &gate);
        ++allClaimed;
    });
    ASSERT_TRUE(gate.SlotList()[0]->AssignDemon(&world.Demon(1)).Ok());
    gate.MapZones()[0]->SetKills(600);  // 40 % alive: the small reward
    // Past the close date at 10 and well before the destroy date at 600, so any later change to
    // destroyed must come from the claims and not from the schedule.
    SetClock(20);
    EXPECT_EQ(gate.State(), GoHState::closed);
    // Two things keep a closed gate alive: demons in its slots and an unclaimed reward. The slot
    // is emptied first, so the claim of the reward is the last step, raises the event once and
    // destroys the gate ahead of its date.
    gate.SlotList()[0]->UnsummonDemon();
    gate.DemonReadyClaimed();
    EXPECT_EQ(allClaimed, 0);
    EXPECT_EQ(gate.State(), GoHState::closed);  // the reward is still there
    gate.SetRewardClaimed();
    EXPECT_EQ(allClaimed, 1);
    EXPECT_EQ(gate.State(), GoHState::destroyed);

    // Claiming while a demon still serves raises nothing yet.
    ClockScope again;
    TestWorld second(MakeMeta({MakeDemon({.id = 1})}, {MakeZone("z1", 1000)}, {MakeGate({.id = 1, .zones = {"z1"}})}));
    int raised = 0;
    second.Gate(1).OnAllRewardsClaimed.Add([&](GoH&) { ++raised; });
    ASSERT_TRUE(second.Gate(1).SlotList()[0]->AssignDemon(&second.Demon(1)).Ok());
    second.Gate(1).SetRewardClaimed();
    EXPECT_EQ(raised, 0);
    // The claim is remembered even though the event did not come.
    EXPECT_TRUE(second.Gate(1).RewardClaimed());
}

// Once the gate has been created, a wipe-out overrides the schedule: the gate is closed while a
// demon or the reward remains, and destroyed when neither does. The destroy date still beats a
// demon left in a slot, as the last row shows, and a queued gate ignores the wipe-out.
TEST(GoH, AWipedOutGateCountsAsClosedOrDestroyedExceptWhileQueued) {
    struct Case {
        int minute;
        bool demonInSlot;
        bool rewardClaimed;
        GoHState state;
    };
    const Case cases[] = {
        {-100, false, false, GoHState::queued},  // not created yet: the schedule counts
        {-30, false, false, GoHState::closed},   // created and wiped out: the best reward pending
        {30, false, false, GoHState::closed},
        {30, false, true, GoHState::destroyed},
        {30, true, true, GoHState::closed},
        {3000, true, false, GoHState::destroyed},  // past its destroy date
    };
    for (const Case& c : cases) {
        ClockScope clock;
        TestWorld world(MakeMeta({MakeDemon({.id = 1})}, {MakeZone("z1", 1000)}, {MakeGate({.id = 1, .zones = {"z1"}})}));
        GoH& gate = world.Gate(1);
        // The demon is assigned while the clock still stands at its start and the gate has
        // survivors. The deaths and the new time come afterwards, so the summon itself does not
        // depend on the case.
        if (c.demonInSlot) {
            ASSERT_TRUE(gate.SlotList()[0]->AssignDemon(&world.Demon(1)).Ok());
        }
        if (c.rewardClaimed) gate.SetRewardClaimed();
        gate.MapZones()[0]->SetKills(1000);
        SetClock(c.minute);
        EXPECT_EQ(gate.State(), c.state) << c.minute << " demon " << c.demonInSlot << " claimed " << c.rewardClaimed;
    }
}

TEST(GoH, HeatStepsUnlockSeveralGateTechsInOneCall) {
    ClockScope clock;
    std::vector<InGameData::MetaTechData> techs;
    for (int id = 1; id <= 4; ++id) techs.push_back(MakeTech(id, {{.effectId = 100 + id, .target = 10, .stat = 3}}));
    TestWorld world(MakeMeta({}, {MakeZone("z1", 1000)}, {MakeGate({.id = 1, .zones = {"z1"}, .techIds = {1, 2, 3, 4}})}, techs));
    GoH& gate = world.Gate(1);
    // Four techs under a cap of 1,000 give a step every 250, so 600 passes two steps at once.
    gate.AddHeat(600);
    EXPECT_EQ(gate.Heat(), 600);
    EXPECT_EQ(gate.CurrentTechIndex(), 2);
    ASSERT_EQ(gate.TechManager().AppliedTechs().size(), 2u);
    gate.AddHeat(-600);
    EXPECT_EQ(gate.Heat(), 0);
    EXPECT_EQ(gate.CurrentTechIndex(), 2);  // techs never relock
    // From zero, 749 stays one short of the third step at 750, and the next point reaches it. The
    // call with 5,000 is cut to the cap of 1,000, which is also the fourth step.
    gate.AddHeat(749);
    EXPECT_EQ(gate.CurrentTechIndex(), 2);
    gate.AddHeat(1);
    EXPECT_EQ(gate.CurrentTechIndex(), 3);
    gate.AddHeat(5000);
    EXPECT_EQ(gate.Heat(), 1000);
    EXPECT_EQ(gate.CurrentTechIndex(), 4);
    EXPECT_EQ(gate.TechManager().AppliedTechs().size(), 4u);
}

// Tech 3 does not exist, so the cap is divided by the three techs that do. The steps fall at 333
// and 666: 333 + 332 = 665 is still one short of the second.
TEST(GoH, MissingGateTechsAreLoggedAndTheStepsUseThoseThatExist) {
    ClockScope clock;
    LogCapture log;
    std::vector<InGameData::MetaTechData> techs;
    for (int id : {1, 2, 4}) techs.push_back(MakeTech(id, {{.effectId = 100 + id, .target = 10, .stat = 3}}));
    TestWorld world(MakeMeta({}, {MakeZone("z1", 1000)}, {MakeGate({.id = 1, .zones = {"z1"}, .techIds = {1, 2, 3, 4}})}, techs));
    GoH& gate = world.Gate(1);
    EXPECT_EQ(log.Count("GOH Tech id not found in provided techs, id: 3"), 1);
    ASSERT_EQ(gate.GoHTechs().size(), 3u);
    gate.AddHeat(333);
    EXPECT_EQ(gate.CurrentTechIndex(), 1);
    gate.AddHeat(332);
    EXPECT_EQ(gate.CurrentTechIndex(), 1);
    gate.AddHeat(1);
    EXPECT_EQ(gate.CurrentTechIndex(), 2);
}

// The slot announces the summon first, so listeners see the heat from before it, here 0. The 25
// follows, together with any unlock that it might bring.
TEST(GoH, ASummonIsAnnouncedBeforeItsHeatIsAdded) {
    ClockScope clock;
    TestWorld world(MakeMeta({MakeDemon({.id = 1, .heatDamage = 25})}, {MakeZone("z1", 1000)}, {MakeGate({.id = 1, .zones = {"z1"}})}));
    GoH& gate = world.Gate(1);
    std::vector<int> heatSeen;
    gate.OnDemonSummoned.Add([&](GoH& g, Gameplay::Detail::GoHSlot&, Gameplay::Detail::Demon&) { heatSeen.push_back(g.Heat()); });
    ASSERT_TRUE(gate.SlotList()[1]->AssignDemon(&world.Demon(1)).Ok());
    EXPECT_EQ(heatSeen, std::vector<int>{0});
    EXPECT_EQ(gate.Heat(), 25);
    EXPECT_TRUE(gate.HasSummonedDemons());
}

TEST(GoH, KeepsTheSavedPlayerLevelOrTakesTheFirstOneOffered) {
    struct Case {
        bool saved;
        int savedLevel;
        int offered;
        int level;
    };
    // A level of -1 stands for none. A gate without a saved record ignores the offer, a saved -1
    // takes it, and a saved level is kept, including 0, which must not be mistaken for a missing
    // one.
    const Case cases[] = {{false, -1, 5, -1}, {true, -1, 5, 5}, {true, 3, 5, 3}, {true, 0, 5, 0}};
    for (const Case& c : cases) {
        ClockScope clock;
        InGameData::PlayerGameData player;
        if (c.saved) {
            InGameData::GoHData data;
            data.metaGohId = 1;
            data.playerLevel = c.savedLevel;
            player.goh.push_back(data);
        }
        InGameData::MetaData meta = MakeMeta({}, {MakeZone("z1", 1000, 10, 10)}, {MakeGate({.id = 1, .zones = {"z1"}})});
        meta.globalConfig.gohStatsMultipliers = {0.0, 1.0};  // the level itself times the base
        TestWorld world(std::move(meta), player);
        (void)world.Gate(1).GoHActiveStats();  // stats already computed must follow the new level
        world.Gate(1).SetPlayerLevel(c.offered);
        EXPECT_EQ(world.Gate(1).PlayerLevel(), c.level) << c.saved << " " << c.savedLevel;
        // Without a level the base of 10 is used as it is; with one it becomes 10 × (0.0 + 1.0 ×
        // level). Level 3 gives 30, and level 0 gives 0.
        EXPECT_EQ(world.Gate(1).GoHActiveStats().ZoneStats()[0].CultureA(), c.level < 0 ? 10 : 10 * c.level);
        // A saved level stays; without one, every call takes the level offered.
        world.Gate(1).SetPlayerLevel(c.offered + 1);
        // The second offer tells a gate that keeps its level from one that would take any. Only
        // the gate saved with -1 moves on, from 5 to 6.
        const int again = !c.saved ? -1 : c.savedLevel != -1 ? c.savedLevel : c.offered + 1;
        EXPECT_EQ(world.Gate(1).PlayerLevel(), again);
    }
}

// Loading does not correct odd values: the gate keeps 5,000 and -20, while the active stats limit
// them to 2.0 × 100 = 200 and to 0. Saved zones are matched by id, so the unknown zz is dropped,
// and z2, which the save does not mention, starts without deaths.
TEST(GoH, SavedValuesAreTakenAsStoredAndTheActiveStatsClampThem) {
    ClockScope clock;
    InGameData::PlayerGameData player;
    InGameData::GoHData data;
    data.metaGohId = 1;
    data.corruption = 5000;
    data.heat = -20;
    data.currentTechIndex = 2;
    data.rewardClaimed = true;
    data.zoneData = {{"z1", 300}, {"zz", 9}};
    player.goh.push_back(data);
    TestWorld world(MakeMeta({}, {MakeZone("z1", 1000), MakeZone("z2", 500)},
                         {MakeGate({.id = 1, .zones = {"z1", "z2"}, .corruptionLimitMultiplier = 2.0f, .heatCap = 50})}),
                    player);
    GoH& gate = world.Gate(1);
    EXPECT_EQ(gate.Corruption(), 5000);
    EXPECT_EQ(gate.Heat(), -20);
    EXPECT_EQ(gate.GoHActiveStats().Corruption(), 200);
    EXPECT_EQ(gate.GoHActiveStats().Heat(), 0);
    EXPECT_EQ(gate.CurrentTechIndex(), 2);
    EXPECT_TRUE(gate.RewardClaimed());
    EXPECT_EQ(gate.MapZones()[0]->Deaths(), 300);
    EXPECT_EQ(gate.MapZones()[1]->Deaths(), 0);
    EXPECT_TRUE(gate.MapZones()[0]->ActiveMapZone());
}

// The gate lists c before a, yet its zones come out as a, c, the order of the global zone list. An
// index into MapZones therefore says nothing about the order in the gate's own list.
TEST(GoH, ANewGateStartsFromItsMetaValuesWithZonesInMetaOrder) {
    ClockScope clock;
    TestWorld world(MakeMeta({}, {MakeZone("a", 10), MakeZone("b", 20), MakeZone("c", 30)},
                         {MakeGate({.id = 1, .zones = {"c", "a"}, .startingCorruption = 7, .startingHeat = 9})}));
    GoH& gate = world.Gate(1);
    EXPECT_EQ(gate.Corruption(), 7);
    EXPECT_EQ(gate.Heat(), 9);
    ASSERT_EQ(gate.MapZones().size(), 2u);
    EXPECT_EQ(gate.MapZones()[0]->ZoneId(), "a");
    EXPECT_EQ(gate.MapZones()[1]->ZoneId(), "c");
    EXPECT_EQ(gate.PlayerLevel(), -1);
    EXPECT_EQ(gate.CurrentTechIndex(), 0);
    EXPECT_FALSE(gate.RewardClaimed());
}

TEST(GoHStats, AveragesAreTruncatedMeansOverTheZones) {
    ClockScope clock;
    TestWorld world(MakeMeta({}, {MakeZone("a", 10, 3, 1), MakeZone("b", 10, 4, 2), MakeZone("c", 10, 4, 2)},
                         {MakeGate({.id = 1, .zones = {"a", "b", "c"}}), MakeGate({.id = 2, .zones = {}})}));
    const Gameplay::GoHStats& stats = world.Gate(1).GoHActiveStats();
    EXPECT_EQ(stats.GetAverageMilitary(), 3);  // 11 / 3
    EXPECT_EQ(stats.GetAverageCulture(), 1);   // 5 / 3
    EXPECT_EQ(stats.GetMapZoneStats("b")->MilitaryA(), 4);
    EXPECT_EQ(stats.GetMapZoneStats("x"), nullptr);
    // A gate without zones answers 0 instead of dividing by zero.
    EXPECT_EQ(world.Gate(2).GoHActiveStats().GetAverageMilitary(), 0);
}

// The phase events are static and outlive the gates. A subscription left behind would call into a
// destroyed gate on the next turn, so the counts are checked after the single gate is gone and
// again after the whole world is.
TEST(GoH, UnsubscribesFromTheTurnsWhenDestroyed) {
    ClockScope clock;
    {
        // The registry's gates share one subscription per phase; a gate built on its own has its own.
        TestWorld world(MakeMeta({}, {MakeZone("z1", 10)},
                                 {MakeGate({.id = 1, .zones = {"z1"}}), MakeGate({.id = 2, .zones = {"z1"}})}));
        EXPECT_EQ(GameTurnManager::OnTurnStartPhase.SubscriberCount(), 1u);
        const MetaGoH meta = MetaGoH::Create(MakeGate({.id = 3, .zones = {"z1"}}), 100).Value();
        {
            GoH alone(meta, {}, world.playerObjects->MetaMapZones(), {}, world.settings, nullptr);
            EXPECT_EQ(GameTurnManager::OnTurnStartPhase.SubscriberCount(), 2u);
            EXPECT_EQ(GameTurnManager::OnTurnMainPhase.SubscriberCount(), 2u);
            EXPECT_EQ(GameTurnManager::OnTurnEndPhase.SubscriberCount(), 2u);
        }
        EXPECT_EQ(GameTurnManager::OnTurnEndPhase.SubscriberCount(), 1u);
    }
    EXPECT_FALSE(GameTurnManager::OnTurnStartPhase.HasSubscribers());
    EXPECT_FALSE(GameTurnManager::OnTurnMainPhase.HasSubscribers());
    EXPECT_FALSE(GameTurnManager::OnTurnEndPhase.HasSubscribers());
}

// The gates of one load take their turn phases in build order, between the subscribers that came
// before them and those that came after, exactly as their own subscriptions would place them.
TEST(GoH, GatesTakeTheirTurnPhasesInBuildOrderBetweenEarlierAndLaterSubscribers) {
    ClockScope clock;
    std::vector<std::string> order;
    // Subscribed before the world exists, and the other one after it. The gates share one place in
    // the list, so the three of them must appear together between the two, in both turns.
    GameTurnManager::OnTurnMainPhase.Add([&] { order.push_back("before"); });
    TestWorld world(MakeMeta({}, {MakeZone("z1", 10)},
                             {MakeGate({.id = 1, .zones = {"z1"}, .slots = 1}), MakeGate({.id = 2, .zones = {"z1"}, .slots = 1}),
                              MakeGate({.id = 3, .zones = {"z1"}, .slots = 1})}));
    GameTurnManager::OnTurnMainPhase.Add([&] { order.push_back("after"); });
    world.hub.OnDemonAttacked.Add(
        [&](const OnDemonAttackInfo& info) { order.push_back("gate " + std::to_string(info.goh->Id())); });
    CatchUpTurns(2);
    EXPECT_EQ(order, (std::vector<std::string>{"before", "gate 1", "gate 2", "gate 3", "after", "before", "gate 1",
                                               "gate 2", "gate 3", "after"}));
}

// A gate with nothing to do is passed by until one of its dates comes: a queued gate publishes
// its (empty) slots' attacks from the turn it opens, and a destroyed one never again.
TEST(GoH, AnIdleGateIsPassedByUntilItsScheduleMovesOn) {
    ClockScope clock;
    TestWorld world(MakeMeta({}, {MakeZone("z1", 100)},
                             {MakeGate({.id = 1, .zones = {"z1"}, .createAt = 2, .openAt = 4, .closeAt = 6, .destroyAt = 7,
                                        .slots = 2}),
                              MakeGate({.id = 2, .zones = {"z1"}, .createAt = 1, .openAt = 3, .closeAt = 5, .destroyAt = 8,
                                        .slots = 1})}));
    std::vector<std::string> attacks;
    int turn = 0;
    world.hub.OnDemonAttacked.Add([&](const OnDemonAttackInfo& info) {
        attacks.push_back(std::to_string(turn) + ":" + std::to_string(info.goh->Id()));
    });
    // The listener captures `turn` by reference and labels each record with it. Turn n runs at
    // minute n, so gate 2 attacks in turns 3 and 4, and gate 1, with two slots, in turns 4 and 5.
    // A gate does not attack in the turn of its close date.
    for (turn = 0; turn < 10; ++turn) CatchUpTurns(1);
    EXPECT_EQ(attacks, (std::vector<std::string>{"3:2", "4:1", "4:1", "4:2", "5:1", "5:1"}));
}

// A gate woken in the middle of a phase (a summon during another gate's attack) takes that phase
// if it comes later in build order, as it would with its own subscription, and the next one if
// it came before.
TEST(GoH, AGateWokenDuringAPhaseTakesItOnlyIfItComesLater) {
    ClockScope clock;
    TestWorld world(MakeMeta({MakeDemon({.id = 1}), MakeDemon({.id = 2}), MakeDemon({.id = 3})}, {MakeZone("z1", 100'000)},
                             {MakeGate({.id = 1, .zones = {"z1"}, .createAt = 500, .openAt = 600, .slots = 1}),
                              MakeGate({.id = 2, .zones = {"z1"}, .slots = 1}),
                              MakeGate({.id = 3, .zones = {"z1"}, .createAt = 500, .openAt = 600, .slots = 1})}));
    ASSERT_TRUE(world.Gate(2).SlotList()[0]->AssignDemon(&world.Demon(1)).Ok());
    CatchUpTurns(1);  // the idle queued gates go dormant
    bool summoned = false;
    world.hub.OnDemonAttacked.Add([&](const OnDemonAttackInfo&) {
        if (summoned) return;
        // Set before the summons, so they happen on the first attack only and not again on later
        // ones.
        summoned = true;
        ASSERT_TRUE(world.Gate(1).SlotList()[0]->AssignDemon(&world.Demon(2)).Ok());
        ASSERT_TRUE(world.Gate(3).SlotList()[0]->AssignDemon(&world.Demon(3)).Ok());
    });
    CatchUpTurns(1);
    // A failed ASSERT inside the listener leaves only the listener, and a listener that never ran
    // would fail nothing, so the test body checks that the summons were reached.
    ASSERT_TRUE(summoned);
    // A queued gate counts its demon's turns in the main phase.
    EXPECT_EQ(world.Gate(1).SlotList()[0]->TurnsSinceSummon(), 0);
    // Gate 2 is the one attacking. Gate 1 had its place earlier in the phase and misses this turn;
    // gate 3 is still to come and counts it. After the next turn both are one higher, so the
    // difference of one stays.
    EXPECT_EQ(world.Gate(3).SlotList()[0]->TurnsSinceSummon(), 1);
    CatchUpTurns(1);
    EXPECT_EQ(world.Gate(1).SlotList()[0]->TurnsSinceSummon(), 1);
    EXPECT_EQ(world.Gate(3).SlotList()[0]->TurnsSinceSummon(), 2);
}

// The turn whose harvest wipes a gate out ends with the gate closed: its slots do not count it as
// a turn of service.
TEST(GoH, TheTurnThatWipesAGateOutIsNotCountedAsService) {
    struct Case {
        int population;
        int turnsCounted;
    };
    // A zone of 10 is wiped out by the first attack, so the turn is not counted and the gate is
    // closed. The zone of a billion survives the same attack, which shows that an ordinary turn
    // does count.
    for (const Case c : {Case{10, 0}, Case{1'000'000'000, 1}}) {
        ClockScope clock;
        LogCapture log;  // the wiping attack overflows the death threshold
        TestWorld world(MakeMeta({MakeDemon({.id = 1, .destructionA = 1000, .lifetimeMinutes = 600})},
                                 {MakeZone("z1", c.population)}, {MakeGate({.id = 1, .zones = {"z1"}, .slots = 1})}));
        GoH& gate = world.Gate(1);
        ASSERT_TRUE(gate.SlotList()[0]->AssignDemon(&world.Demon(1)).Ok());
        CatchUpTurns(1);
        EXPECT_EQ(gate.SlotList()[0]->TurnsSinceSummon(), c.turnsCounted) << c.population;
        EXPECT_EQ(gate.State(), c.turnsCounted == 0 ? GoHState::closed : GoHState::open) << c.population;
    }
}

// Each harvest attacks the wave current at its turn: the next wave's zones from the turn it starts.
TEST(GoH, EachHarvestAttacksTheWaveCurrentAtItsTurn) {
    ClockScope clock;
    TestWorld world(MakeMeta({MakeDemon({.id = 1, .lifetimeMinutes = 600})},
                             {MakeZone("z1", 1'000'000'000), MakeZone("z2", 1'000'000'000)},
                             {MakeGate({.id = 1, .zones = {"z1", "z2"}, .waves = {{0, {"z1"}}, {3, {"z2"}}, {5, {"z1", "z2"}}},
                                        .slots = 1})}));
    GoH& gate = world.Gate(1);
    ASSERT_TRUE(gate.SlotList()[0]->AssignDemon(&world.Demon(1)).Ok());
    std::vector<std::string> attacked;
    for (int turn = 0; turn < 7; ++turn) {
        // Deaths only add up, so a zone counts as attacked when its total grew during this turn.
        // The result follows the wave starts exactly: turns 0 to 2 hit z1, turns 3 and 4 hit z2,
        // and from turn 5 on both are hit.
        const int before[] = {gate.MapZones()[0]->Deaths(), gate.MapZones()[1]->Deaths()};
        CatchUpTurns(1);
        std::string zones;
        for (size_t z = 0; z < 2; ++z)
            if (gate.MapZones()[z]->Deaths() > before[z]) zones += gate.MapZones()[z]->ZoneId();
        attacked.push_back(zones);
    }
    EXPECT_EQ(attacked, (std::vector<std::string>{"z1", "z1", "z1", "z2", "z2", "z1z2", "z1z2"}));
}
