// The trophy road in the main scene with the real economy on the embedded backend and the
// shipped store: the milestones, claiming each once, and what a restart keeps.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/progression/support/EconomyScene.h"

namespace Gameplay {
namespace {

using ProgressionTesting::EconomyScene;

// Claims trophy road milestones through the real economy and checks the purchases, inventory,
// coins and log that result. A test starts the process, waits until the road is set up, raises the
// player's level and then claims. A claim is answered by the backend later, so results are awaited
// with RunUntil, and Settle gives an unwanted purchase time to show before a count is trusted to
// be final. A restart is played by NewProcessAndCount followed by Start.
class TrophyRoadTest : public EconomyScene {
protected:
    // The listener goes on between NewProcess and Start, so it sits on the current run's
    // trophyRoad before the road can become ready.
    void NewProcessAndCount() {
        NewProcess();
        ready = 0;
        trophyRoad->OnTrophyRoadReady.Add([this] { ++ready; });
    }
    void SetUp() override { NewProcessAndCount(); }

    // Level `level` from the start's level 0 (tiers 10, 20, 40, …).
    void ReachLevel(int level) {
        const auto& tiers = playerManager->levelXPTires();
        ASSERT_GE(static_cast<int>(tiers.size()), level);
        // Tiers are XP totals, so only the difference is added: going from level 2 at 20 XP to
        // level 3 at 40 adds 20. Level 0 has no tier and must skip the index of level - 1.
        if (level > 0) playerManager->AddXP(tiers[static_cast<size_t>(level - 1)] - playerManager->PlayerXP());
        ASSERT_EQ(playerManager->PlayerLevel(), level);
    }
    std::vector<bool> Claimable() const {
        std::vector<bool> claimable;
        for (const auto& milestone : trophyRoad->Milestones())
            claimable.push_back(trophyRoad->CanClaimMilestone(milestone));
        return claimable;
    }
    // Needs a milestone that can be claimed now, otherwise the waits fail. The count is taken
    // first so that earlier purchases don't satisfy the wait, and the Claimed flag is awaited
    // separately, after the inventory has loaded. Levels count from 1, the list from 0.
    void ClaimAndWait(int level) {
        const int before = PurchaseCount();
        trophyRoad->ClaimMilestone(level);
        ASSERT_TRUE(RunUntil([&] { return PurchaseCount() > before && wallet->InventoryLoaded(); }));
        ASSERT_TRUE(RunUntil([&] { return trophyRoad->Milestones()[static_cast<size_t>(level - 1)].Claimed(); }));
    }

    int ready = 0;
};

TEST_F(TrophyRoadTest, TheShippedStoreMakesOneMilestonePerLevel) {
    // Before Start there are no milestones, and both questions must still answer with a plain no.
    EXPECT_FALSE(trophyRoad->HasMilestoneToClaim());
    EXPECT_FALSE(trophyRoad->CanClaimMilestone(1));
    Start();
    ASSERT_TRUE(RunUntil([&] { return trophyRoad->IsSetUp(); }));
    // Ready is raised once per set-up, not once per milestone.
    EXPECT_EQ(ready, 1);
    const auto& milestones = trophyRoad->Milestones();
    ASSERT_EQ(milestones.size(), 17u);
    for (size_t i = 0; i < milestones.size(); ++i) {
        const std::string level = std::to_string(i + 1);
        EXPECT_EQ(milestones[i].MilestoneId(), "trMilestone_" + level);
        EXPECT_EQ(milestones[i].MileStoneLevel(), static_cast<int>(i + 1));
        EXPECT_EQ(milestones[i].RewardId(), "trophyroad_" + level);
        EXPECT_FALSE(milestones[i].Claimed());
    }
    // Level 0: nothing yet. Level 3: milestones 1 to 3.
    EXPECT_FALSE(trophyRoad->HasMilestoneToClaim());
    ReachLevel(3);
    EXPECT_TRUE(trophyRoad->HasMilestoneToClaim());
    std::vector<bool> expected(17, false);
    expected[0] = expected[1] = expected[2] = true;
    EXPECT_EQ(Claimable(), expected);
    // 0 and 18 lie just outside the 17 milestones and must be refused rather than looked up.
    EXPECT_FALSE(trophyRoad->CanClaimMilestone(0));
    EXPECT_FALSE(trophyRoad->CanClaimMilestone(18));
}

TEST_F(TrophyRoadTest, EachMilestonePaysOnceAndStaysClaimedAfterARestart) {
    Start();
    ASSERT_TRUE(RunUntil([&] { return trophyRoad->IsSetUp(); }));
    ReachLevel(2);
    // Each claim costs one of these coins, so the balance shows how many purchases went through:
    // one less after the first claim, two less at the end.
    const int coins = Currency("TR");
    ASSERT_GT(coins, 2);

    // Two taps before the answer: one purchase.
    trophyRoad->ClaimMilestone(1);
    // The second tap uses the overload that takes the milestone itself, so both ways in must
    // respect the claim still under way.
    trophyRoad->ClaimMilestone(trophyRoad->Milestones()[0]);
    EXPECT_FALSE(trophyRoad->CanClaimMilestone(1));
    ASSERT_TRUE(RunUntil([&] { return PurchaseCount() == 1 && trophyRoad->Milestones()[0].Claimed(); }));
    // The first purchase has already arrived; a second one would need this extra time to appear.
    Settle();
    EXPECT_EQ(PurchaseCount(), 1);
    EXPECT_EQ(Owned("trophyroad_1"), 1);
    EXPECT_EQ(Owned("go_0_200"), 1);  // its bundle
    EXPECT_EQ(Currency("TR"), coins - 1);
    EXPECT_EQ(log.Count("Claiming Milestone 1"), 1u);
    EXPECT_EQ(log.Count("ATTEMPTED to claim a claimed or unavailable reward"), 1u);
    EXPECT_EQ(log.CountContaining("A Milestone has been claimed: "), 1u);
    EXPECT_EQ(log.CountContaining(" \n   trophyroad_1"), 1u);

    // Claimed: refused. Above the level: refused.
    trophyRoad->ClaimMilestone(1);
    trophyRoad->ClaimMilestone(3);
    Settle();
    EXPECT_EQ(PurchaseCount(), 1);
    // One refusal from the double tap plus the two just above. Milestone 3 is refused because the
    // player is only at level 2.
    EXPECT_EQ(log.Count("ATTEMPTED to claim a claimed or unavailable reward"), 3u);
    ClaimAndWait(2);
    EXPECT_FALSE(trophyRoad->HasMilestoneToClaim());

    // The next run reads the claims from the inventory; the level from the save.
    dataManager->RequestSave();
    // The save has to reach the backend before the process is replaced, or the next run would not
    // find level 2.
    Settle();
    NewProcessAndCount();
    Start();
    ASSERT_TRUE(RunUntil([&] { return trophyRoad->IsSetUp(); }));
    EXPECT_EQ(playerManager->PlayerLevel(), 2);
    EXPECT_TRUE(trophyRoad->Milestones()[0].Claimed());
    EXPECT_TRUE(trophyRoad->Milestones()[1].Claimed());
    EXPECT_FALSE(trophyRoad->HasMilestoneToClaim());
    trophyRoad->ClaimMilestone(1);
    Settle();
    // The count begins again with each process, so 0 means the repeated claim bought nothing in
    // this run.
    EXPECT_EQ(PurchaseCount(), 0);
    EXPECT_EQ(Owned("trophyroad_1"), 1);
    EXPECT_EQ(Currency("TR"), coins - 2);
}

TEST_F(TrophyRoadTest, TheRoadEndsAtTheFirstMissingNumber) {
    Start();  // the first run imports the shipped store
    auto store = OperatorCall("/Admin/GetStoreItems", {{"StoreId", "MainStore"}});
    ASSERT_TRUE(store.contains("data")) << store.dump();
    nlohmann::json entries = nlohmann::json::array();
    // The call below sets the store's whole list, so the other entries are collected to be sent
    // back unchanged.
    for (const auto& entry : store["data"]["Store"])
        if (entry["ItemId"] != "trophyroad_4") entries.push_back(entry);
    auto replaced = OperatorCall("/Admin/SetStoreItems", {{"StoreId", "MainStore"}, {"Store", entries}});
    ASSERT_EQ(replaced.value("code", 0), 200) << replaced.dump();

    // The running road was built from the full store; a new process reads the shortened one.
    NewProcessAndCount();
    Start();
    ASSERT_TRUE(RunUntil([&] { return trophyRoad->IsSetUp(); }));
    // Entries 5 to 17 are still in the store, but numbering is followed from 1 and stops at the
    // gap.
    EXPECT_EQ(trophyRoad->Milestones().size(), 3u);
    // Level 5 is high enough for milestones 4 and 5, so only their absence from the road can
    // refuse them.
    ReachLevel(5);
    EXPECT_FALSE(trophyRoad->CanClaimMilestone(4));
    EXPECT_FALSE(trophyRoad->CanClaimMilestone(5));
    trophyRoad->ClaimMilestone(5);
    Settle();
    EXPECT_EQ(PurchaseCount(), 0);
}

TEST_F(TrophyRoadTest, AFailedClaimCanBeTriedAgain) {
    Start();
    ASSERT_TRUE(RunUntil([&] { return trophyRoad->IsSetUp(); }));
    ReachLevel(1);
    // The trophy-road coins are gone on the backend.
    const int coins = Currency("TR");
    auto spent = OperatorCall("/Server/SubtractUserVirtualCurrency",
                              {{"PlayFabId", playFabId}, {"VirtualCurrency", "TR"}, {"Amount", coins}});
    ASSERT_EQ(spent.value("code", 0), 200) << spent.dump();

    trophyRoad->ClaimMilestone(1);
    // Blocked while the request is under way, even though it is going to fail.
    EXPECT_FALSE(trophyRoad->CanClaimMilestone(1));
    ASSERT_TRUE(RunUntil([&] { return log.CountContaining("Error while claiming milestone: ") == 1; }));
    EXPECT_EQ(PurchaseCount(), 0);
    // The error must lift that block, or the milestone would stay unclaimable for the rest of the
    // run.
    EXPECT_TRUE(trophyRoad->CanClaimMilestone(1));

    // One coin is exactly the price of a claim, so the retry has just enough.
    auto added = OperatorCall("/Server/AddUserVirtualCurrency",
                              {{"PlayFabId", playFabId}, {"VirtualCurrency", "TR"}, {"Amount", 1}});
    ASSERT_EQ(added.value("code", 0), 200) << added.dump();
    ClaimAndWait(1);
    EXPECT_EQ(PurchaseCount(), 1);
    EXPECT_EQ(Owned("trophyroad_1"), 1);
}

}  // namespace
}  // namespace Gameplay
