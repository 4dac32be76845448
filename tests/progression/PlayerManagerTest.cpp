/*
 * Checks how a player's experience, level, soul count and emptied-gate count change, and which
 * notifications accompany each change. A test builds metadata, starts a TestWorld on it, and then
 * either calls the player manager directly or raises an attack on the world's hub that the manager
 * listens to. Results are read back through the getters, and the Recorder keeps the order in which
 * the manager's events fired. It is attached after loading wherever the load's own stats event
 * would blur the result.
 */
#include "progression/PlayerManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/gates/GoH.h"
#include "tests/gameplay/support/TestWorld.h"

using namespace TestContent;
using Gameplay::ExperienceInfo;
using TestSupport::CatchUpTurns;
using TestSupport::ClockScope;
using TestSupport::TestWorld;

namespace {

// Tiers are running totals of experience, not the cost of one level: with {0, 100, 250, 500} level
// 2 starts at 100 and level 3 at 250.
InGameData::MetaData WithTiers(std::vector<int> tiers, InGameData::MetaData meta) {
    meta.globalConfig.playerXPTiers = std::move(tiers);
    return meta;
}

// The gate has a single zone, so the zone's population is the number of kills that empties the
// gate. Demon 1 has rarity 2 so that it can earn from the epic reward table.
InGameData::MetaData OneGate(int population = 100) {
    return MakeMeta({MakeDemon({.id = 1, .rarity = 2, .destructionA = 0}), MakeDemon({.id = 2}), MakeDemon({.id = 3})},
                    {MakeZone("z1", population)}, {MakeGate({.id = 1, .zones = {"z1"}})});
}

// The handlers capture this object's address, so a Recorder has to stay where it was built and
// must not be copied while the manager can still raise events.
struct Recorder {
    explicit Recorder(Gameplay::PlayerManager& pm) {
        // The level is read while the event runs, so "level 2" followed by "level 3" shows that
        // each level is already in force when it is announced.
        pm.OnPlayerLevelUp.Add([this, &pm] { events.push_back("level " + std::to_string(pm.PlayerLevel())); });
        pm.OnGainedExperience.Add([this](const ExperienceInfo& info) {
            gains.push_back(info);
            events.push_back("xp");
        });
        pm.OnPlayerStatsUpdated.Add([this] { events.push_back("stats"); });
    }
    std::vector<std::string> events;
    std::vector<ExperienceInfo> gains;
};

}  // namespace

TEST(PlayerManager, AddingExperienceGainsEveryLevelItReaches) {
    struct Case {
        int level, xp, add;
        int endLevel, endXp;
        std::vector<std::string> events;
    };
    // First row: 90 + 200 = 290 passes the tiers 100 and 250 but not 500, so the player goes from
    // level 1 to 3 with one event per level, all before "xp" and "stats".
    const Case cases[] = {
        {1, 90, 200, 3, 290, {"level 2", "level 3", "xp", "stats"}},
        {1, 90, 9, 1, 99, {"xp", "stats"}},
        {1, 90, 10, 2, 100, {"level 2", "xp", "stats"}},
        {0, 0, 0, 1, 0, {"level 1", "xp", "stats"}},  // the first tier is 0
        {2, 200, 0, 2, 200, {"xp", "stats"}},
        {3, 490, 5000, 4, 5490, {"level 4", "xp", "stats"}},  // past the last tier the level stops
    };
    for (const Case& c : cases) {
        ClockScope clock;
        TestWorld world(WithTiers({0, 100, 250, 500}, OneGate()));
        InGameData::PlayerStats stats;
        stats.playerLevel = c.level;
        stats.playerXP = c.xp;
        world.playerManager.InitializePlayerManager(stats);
        // Attached after the load, because loading raises a "stats" of its own.
        Recorder recorder(world.playerManager);
        world.playerManager.AddXP(c.add);
        EXPECT_EQ(world.playerManager.PlayerLevel(), c.endLevel) << c.level << "/" << c.xp << " + " << c.add;
        EXPECT_EQ(world.playerManager.PlayerXP(), c.endXp);
        EXPECT_EQ(recorder.events, c.events);
        // One summary per AddXP call, even when it spans two levels or adds 0.
        ASSERT_EQ(recorder.gains.size(), 1u);
        const ExperienceInfo& info = recorder.gains[0];
        EXPECT_EQ(info.xpGained, c.add);
        EXPECT_EQ(info.startingLevel, c.level);
        EXPECT_EQ(info.startingXp, c.xp);
        EXPECT_EQ(info.endLevel, c.endLevel);
        EXPECT_EQ(info.LevelsGained(), c.endLevel - c.level);
        EXPECT_EQ(info.EndXP(), c.endXp);
    }
}

TEST(PlayerManager, LoadingTakesTheSavedValuesWithoutLevelling) {
    ClockScope clock;
    TestWorld world(WithTiers({0, 100, 250, 500}, OneGate()));
    Recorder recorder(world.playerManager);
    InGameData::PlayerStats stats;
    // Level 1 does not fit 400 experience, which is past the tier 250. The load must keep the pair
    // as saved.
    stats.playerLevel = 1;
    stats.playerXP = 400;
    // Too large for 32 bits, so a narrower counter anywhere on the way would change it.
    stats.soulsCollected = 12345678901ull;
    stats.gohsAnihilated = 4;
    world.playerManager.InitializePlayerManager(stats);
    EXPECT_EQ(world.playerManager.PlayerLevel(), 1);
    EXPECT_EQ(world.playerManager.NextLevelXP(), 100);
    EXPECT_EQ(world.playerManager.SoulsCollected(), 12345678901ull);
    EXPECT_EQ(world.playerManager.GohsAnihilated(), 4);
    EXPECT_EQ(recorder.events, std::vector<std::string>{"stats"});
    // Any gain settles the mismatch: 401 lies between 250 and 500, so the level jumps from 1 to 3.
    world.playerManager.AddXP(1);
    EXPECT_EQ(world.playerManager.PlayerLevel(), 3);
}

TEST(PlayerManager, NextLevelXPStaysAtTheLastTierOnceAllAreReached) {
    ClockScope clock;
    // The first tier is 10, not 0, so 25 experience crosses two tiers and gives level 2, the last
    // one.
    TestWorld world(WithTiers({10, 20}, OneGate()));
    world.playerManager.AddXP(25);
    EXPECT_EQ(world.playerManager.PlayerLevel(), 2);
    EXPECT_EQ(world.playerManager.NextLevelXP(), 20);
    world.playerManager.AddXP(1000);
    EXPECT_EQ(world.playerManager.PlayerLevel(), 2);
}

TEST(PlayerManager, CountsSoulsAndTheAttackThatEmptiesAGate) {
    ClockScope clock;
    TestWorld world(OneGate(100));
    Gameplay::Detail::GoH& gate = world.Gate(1);
    Recorder recorder(world.playerManager);
    Gameplay::Detail::Demon& demon = world.Demon(2);
    world.hub.RaiseOnDemonAttacked({&demon, &gate, 0, false});
    EXPECT_TRUE(recorder.events.empty());  // no kills: nothing counted, nothing raised
    // The event only reports kills, so the zone's total is set by hand. SetKills takes the running
    // total, the event just the kills of that attack.
    gate.MapZones()[0]->SetKills(60);
    world.hub.RaiseOnDemonAttacked({&demon, &gate, 60, false});
    EXPECT_EQ(world.playerManager.SoulsCollected(), 60u);
    EXPECT_EQ(world.playerManager.GohsAnihilated(), 0);
    gate.MapZones()[0]->SetKills(100);
    world.hub.RaiseOnDemonAttacked({&demon, &gate, 40, false});
    EXPECT_EQ(world.playerManager.SoulsCollected(), 100u);
    EXPECT_EQ(world.playerManager.GohsAnihilated(), 1);
    world.hub.RaiseOnDemonAttacked({&demon, &gate, 0, false});  // the gate is empty, but nobody died
    EXPECT_EQ(world.playerManager.GohsAnihilated(), 1);
    // Souls and emptied gates raise "stats" alone, without "xp" or a level.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"stats", "stats", "stats"}));
}

TEST(PlayerManager, CountsFromRealAttacks) {
    ClockScope clock;
    TestWorld world(OneGate(20000));
    Gameplay::Detail::GoH& gate = world.Gate(1);
    ASSERT_TRUE(gate.SlotList()[0]->AssignDemon(&world.Demon(2)).Ok());  // 9,000 kills a turn
    // Two turns kill 18,000 and the third finds only 2,000 left, so the souls stop at 20,000 and
    // not at 27,000.
    CatchUpTurns(3);
    EXPECT_EQ(world.playerManager.SoulsCollected(), 20000u);
    EXPECT_EQ(world.playerManager.GohsAnihilated(), 1);
}

TEST(PlayerManager, EarnsTheExperienceOfTheLevelADemonReaches) {
    ClockScope clock;
    InGameData::MetaData meta = WithTiers({1000, 2000}, OneGate());
    InGameData::DemonLevelData levels;
    // Indexed by the level reached: the first level-up earns 8, the third 30.
    levels.xpRewardEpic = {0, 8, 16, 30};
    meta.globalConfig.demonLevelCosts = levels;
    TestWorld world(std::move(meta));
    Recorder recorder(world.playerManager);
    for (int i = 0; i < 5; ++i) world.cards.GetCard(1)->LevelUp();  // an epic demon
    EXPECT_EQ(world.Demon(1).Level(), 5);
    EXPECT_EQ(world.playerManager.PlayerXP(), 8 + 16 + 30);  // levels 4 and 5 are beyond the table
    // Levels without a table entry raise no experience event at all, yet each of the five
    // level-ups still asks for a save.
    ASSERT_EQ(recorder.gains.size(), 3u);
    EXPECT_EQ(recorder.gains[2].xpGained, 30);
    EXPECT_EQ(world.saveRequests, 5);
}

TEST(PlayerManager, TheFavouriteDemonIsTheMostSummonedAndTheEarlierOnATie) {
    ClockScope clock;
    TestWorld world(OneGate());
    const int counts[] = {3, 7, 7};
    for (int id = 1; id <= 3; ++id) world.Demon(id).SetSummonCount(counts[id - 1]);
    // Demons 2 and 3 tie at 7, and index 1 is demon 2, the earlier card.
    EXPECT_EQ(world.playerManager.GetFavouriteDemon(), &world.cards.DemonCards()[1]);
    world.cards.DemonCards().clear();
    EXPECT_EQ(world.playerManager.GetFavouriteDemon(), nullptr);
}

TEST(PlayerManager, StopsListeningWhenDestroyed) {
    ClockScope clock;
    TestWorld world(OneGate());
    // Taken after the world's own manager has subscribed, so the difference belongs to the second
    // manager alone.
    const size_t before = world.hub.OnDemonAttacked.SubscriberCount();
    {
        Gameplay::PlayerManager second;
        second.Inject(world, world.hub);
        EXPECT_EQ(world.hub.OnDemonAttacked.SubscriberCount(), before + 2);
    }
    EXPECT_EQ(world.hub.OnDemonAttacked.SubscriberCount(), before);
}
