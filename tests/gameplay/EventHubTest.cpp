/*
 * Checks the hub that passes the events of all gates and demons on to one set of listeners. The
 * tests subscribe to the hub, then drive gates, slots or cards, and compare what arrived and in
 * what order. They fix three promises: each event arrives once however often the hub is connected,
 * counts and deaths are already updated when listeners run, and a level-up asks for a save only
 * after its listeners.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/events/GameplayEventManager.h"
#include "gameplay/gates/GoH.h"
#include "tests/gameplay/support/TestWorld.h"

using namespace TestContent;
using Gameplay::Detail::Demon;
using Gameplay::Detail::GoH;
using Gameplay::Detail::GoHSlot;
using TestSupport::CatchUpTurns;
using TestSupport::ClockScope;
using TestSupport::TestWorld;

namespace {

// Gate 1 has three slots by default and gate 2 has one, so a turn with both gates open yields four
// attack records.
InGameData::MetaData TwoGates() {
    return MakeMeta({MakeDemon({.id = 1, .destructionA = 1}), MakeDemon({.id = 2, .destructionA = 1})}, {MakeZone("z1", 100000)},
                {MakeGate({.id = 1, .zones = {"z1"}}), MakeGate({.id = 2, .zones = {"z1"}, .slots = 1})});
}

}  // namespace

TEST(GameplayEventManager, ConnectingTwiceStillDeliversEachAttackOnce) {
    ClockScope clock;
    TestWorld world(TwoGates());
    // The world has already connected the hub, so this is the second connection. Without
    // protection against it, the list below would hold eight entries instead of four.
    world.hub.InitializeEvents();
    std::vector<const GoH*> attacked;
    world.hub.OnDemonAttacked.Add([&](const OnDemonAttackInfo& info) { attacked.push_back(info.goh); });
    CatchUpTurns(1);
    // Every slot of every open gate, in gate order then slot order.
    EXPECT_EQ(attacked, (std::vector<const GoH*>{&world.Gate(1), &world.Gate(1), &world.Gate(1), &world.Gate(2)}));
}

TEST(GameplayEventManager, EmptySlotsOfOpenGatesReportAttacksWithoutDemonOrKills) {
    ClockScope clock;
    TestWorld world(TwoGates());
    int empty = 0, total = 0;
    world.hub.OnDemonAttacked.Add([&](const OnDemonAttackInfo& info) {
        ++total;
        if (info.demon == nullptr && info.kills == 0 && !info.isAcceleratedAttack) ++empty;
    });
    ASSERT_TRUE(world.Gate(1).SlotList()[1]->AssignDemon(&world.Demon(1)).Ok());
    CatchUpTurns(3);
    // Four slots over three turns give 12 records. The one demon accounts for 3 of them, which
    // leaves 9 empty ones.
    EXPECT_EQ(total, 12);
    EXPECT_EQ(empty, 9);
}

// A listener sees the summon already counted and the demon already in its slot. Taking the demon
// out does not lower the count, so the second summon reports 2.
TEST(GameplayEventManager, CountsASummonBeforeAnnouncingIt) {
    ClockScope clock;
    TestWorld world(TwoGates());
    std::vector<std::string> seen;
    world.hub.OnDemonSummoned.Add([&](GoH& gate, GoHSlot& slot, Demon& demon) {
        seen.push_back("summoned " + std::to_string(demon.DemonId()) + " count " + std::to_string(demon.SummonCount()) +
                       " gate " + std::to_string(gate.Id()) + (slot.CurrentDemon() == &demon ? " in slot" : ""));
    });
    world.hub.OnDemonUnsummoned.Add([&](GoH& gate, GoHSlot&, Demon& demon) {
        seen.push_back("unsummoned " + std::to_string(demon.DemonId()) + " gate " + std::to_string(gate.Id()));
    });
    ASSERT_TRUE(world.Gate(2).SlotList()[0]->AssignDemon(&world.Demon(2)).Ok());
    world.Gate(2).SlotList()[0]->UnsummonDemon();
    ASSERT_TRUE(world.Gate(2).SlotList()[0]->AssignDemon(&world.Demon(2)).Ok());
    EXPECT_EQ(seen, (std::vector<std::string>{"summoned 2 count 1 gate 2 in slot", "unsummoned 2 gate 2",
                                              "summoned 2 count 2 gate 2 in slot"}));
    EXPECT_EQ(world.Demon(2).SummonCount(), 2);
}

TEST(GameplayEventManager, RequestsASaveAfterTheLevelUpListeners) {
    ClockScope clock;
    TestWorld world(TwoGates());
    world.hub.InitializeEvents();
    // Each entry is the number of saves requested before the listener ran. The first level-up sees
    // 0 and the second sees 1, which proves that the request comes after the listeners. The final
    // total of 2 also shows that the repeated connection does not double the requests.
    std::vector<int> savesSeenByListener;
    world.hub.OnDemonLeveledUp.Add([&](Demon& demon, int level) {
        EXPECT_EQ(demon.DemonId(), 1);
        EXPECT_EQ(level, demon.Level());
        savesSeenByListener.push_back(world.saveRequests);
    });
    world.cards.GetCard(1)->LevelUp();
    world.cards.GetCard(1)->LevelUp();
    EXPECT_EQ(savesSeenByListener, (std::vector<int>{0, 1}));
    EXPECT_EQ(world.saveRequests, 2);
}

TEST(GameplayEventManager, AttackListenersSeeThePopulationAfterTheAttack) {
    ClockScope clock;
    TestWorld world(TwoGates());
    ASSERT_TRUE(world.Gate(2).SlotList()[0]->AssignDemon(&world.Demon(2)).Ok());
    std::vector<int> alive;
    world.hub.OnDemonAttacked.Add([&](const OnDemonAttackInfo& info) {
        if (info.goh == &world.Gate(2)) alive.push_back(info.goh->CurrentPopulation());
    });
    CatchUpTurns(2);
    // Each turn kills 1 / 4 × 10 × 3600 = 9,000 of the 100,000. The first record already shows
    // 91,000, so the deaths are applied before the event is raised.
    EXPECT_EQ(alive, (std::vector<int>{91000, 82000}));
}
