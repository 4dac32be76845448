// The daily chest in the running game: opened with the daily coin against the real backend,
// refused until the coin recharges a day later, failures keeping its state, and its record
// saved with the player data across starts.
#include <string>

#include "tests/economy/chests/ChestScene.h"

namespace ChestTesting {
namespace {

using Utility::DateTime;

class DailyChestFlowTest : public ChestScene {
protected:
    struct Attempt {
        bool opened = false;
        bool failed = false;
        std::string error;
        bool Done() const { return opened || failed; }
    };

    // Opens through the manager and runs until it answers and the wallet has reloaded.
    Attempt Open() {
        Attempt attempt;
        dailyChest->OpenChest([&] { attempt.opened = true; },
                              [&](const std::string& error) {
                                  attempt.failed = true;
                                  attempt.error = error;
                              });
        EXPECT_TRUE(RunUntil([&] { return attempt.Done() && wallet->InventoryLoaded(); }));
        return attempt;
    }
};

TEST_F(DailyChestFlowTest, OpensOnceAndIsRefusedUntilTheCoinRechargesADayLater) {
    Start();
    const DateTime evening(2026, 3, 2, 21, 0);
    GameClockAt(evening);
    ASSERT_TRUE(dailyChest->Loaded());
    EXPECT_EQ(wallet->DailyRewardCoin(), 1);
    EXPECT_EQ(dailyChest->Chest().DemonsSummoned(), 0);
    EXPECT_FALSE(dailyChest->CanOpen()) << "no summons yet";
    Summon(6);
    EXPECT_EQ(dailyChest->Chest().DemonsSummoned(), 5);
    ASSERT_TRUE(dailyChest->CanOpen());

    int saves = 0;
    writer->OnDataWrite.Add([&](InGameData::DataType) { ++saves; });
    // The level-0 chest is the one bought; the coin is spent by the purchase itself.
    const int goldBefore = wallet->Gold();
    const Attempt first = Open();
    ASSERT_TRUE(first.opened) << first.error;
    EXPECT_EQ(Purchases("dailychest_0_0"), 1);
    EXPECT_EQ(Owned("dailychest_0_0"), 1);
    EXPECT_EQ(wallet->DailyRewardCoin(), 0);
    EXPECT_GT(wallet->Gold(), goldBefore) << "the chest's gold did not arrive";
    EXPECT_EQ(dailyChest->Chest().DemonsSummoned(), 0);
    EXPECT_EQ(dailyChest->Chest().LastTimeOpened().Date(), evening.Date());

    // The next game-clock day with five new summons: the calendar allows it, the coin does not.
    GameClockAt(DateTime(2026, 3, 3, 9, 0));
    Summon(5);
    EXPECT_FALSE(dailyChest->IsWaitCompleted());
    EXPECT_FALSE(dailyChest->CanOpen());
    const Attempt early = Open();
    EXPECT_TRUE(early.failed);
    EXPECT_EQ(early.error, Economy::DailyChestManager::NotReadyMessage);
    EXPECT_EQ(Purchases("dailychest_0_0"), 1);
    // Asked anyway, the backend refuses the purchase: the coin is the binding limit.
    bool refused = false, bought = false;
    dailyChest->Chest().ClaimReward(
        *economyManager, [&](const InGameData::PurchaseItemResult&) { bought = true; },
        [&](const InGameData::BackendError&) { refused = true; });
    ASSERT_TRUE(RunUntil([&] { return refused || bought; }));
    EXPECT_TRUE(refused);
    EXPECT_EQ(Owned("dailychest_0_0"), 1);

    // A day after the opening the backend has recharged the coin: the next start (a fresh
    // session; the old ticket has expired by then) shows it and the chest opens again.
    ASSERT_TRUE(RunUntil([&] { return saves > 0; })) << "the opening requested no save";
    backendClock.Advance(Utility::TimeSpan(1, 0, 0, 1));
    NewProcess();
    Start();
    EXPECT_EQ(wallet->DailyRewardCoin(), 1);
    EXPECT_EQ(dailyChest->Chest().LastTimeOpened().Date(), evening.Date());
    GameClockAt(DateTime(2026, 3, 3, 21, 1));
    Summon(5);
    ASSERT_TRUE(dailyChest->CanOpen());
    const Attempt second = Open();
    EXPECT_TRUE(second.opened) << second.error;
    EXPECT_EQ(Purchases("dailychest_0_0"), 1);
    EXPECT_EQ(wallet->DailyRewardCoin(), 0);
    EXPECT_EQ(dailyChest->Chest().LastTimeOpened().Date(), DateTime(2026, 3, 3));
}

TEST_F(DailyChestFlowTest, BeforeTheDataAndTheStoreHaveLoadedNothingIsBought) {
    EXPECT_FALSE(dailyChest->Loaded());
    EXPECT_FALSE(dailyChest->CanOpen());
    std::string error;
    dailyChest->Chest().ClaimReward(*economyManager, {}, [&](const InGameData::BackendError& e) { error = e.ErrorMessage; });
    EXPECT_EQ(error, Economy::DailyChest::NoStoreMessage);
    dailyChest->OpenChest({}, [&](const std::string& e) { error = e; });
    EXPECT_EQ(error, Economy::DailyChestManager::NotReadyMessage);
    EXPECT_TRUE(purchases.empty());
}

TEST_F(DailyChestFlowTest, AFailedPurchaseShowsTheBackendsMessageAndKeepsTheChestAsItWas) {
    Start();
    GameClockAt(DateTime(2026, 3, 2, 12, 0));
    Summon(5);
    ASSERT_TRUE(dailyChest->CanOpen());
    // The coin goes elsewhere (another device of the account) after this wallet loaded it.
    const auto spent = OperatorCall("/Server/SubtractUserVirtualCurrency",
                                  {{"PlayFabId", playFabId}, {"VirtualCurrency", "DR"}, {"Amount", 1}});
    ASSERT_EQ(spent.value("code", 0), 200) << spent.dump();
    const DateTime lastOpened = dailyChest->Chest().LastTimeOpened();

    const Attempt attempt = Open();
    ASSERT_TRUE(attempt.failed);
    EXPECT_FALSE(attempt.error.empty());
    EXPECT_EQ(Purchases("dailychest_0_0"), 0);
    EXPECT_EQ(dailyChest->Chest().LastTimeOpened(), lastOpened);
    EXPECT_EQ(dailyChest->Chest().DemonsSummoned(), 5);
    EXPECT_FALSE(dailyChest->IsOpening());
    // Shown first as it came (plain text), then by the economy manager as a localization key.
    bool shownPlain = false;
    for (const auto& shown : messages->History())
        shownPlain = shownPlain || (shown.Kind == InGameData::HeadlessUIMessageManager::ShownKind::Error &&
                                    shown.Text == attempt.error && !shown.IsKey);
    EXPECT_TRUE(shownPlain);
}

TEST_F(DailyChestFlowTest, TheChestsRecordIsSavedWithThePlayerDataAndReadAtTheNextStart) {
    Start();
    const DateTime opening(2026, 3, 2, 23, 50, 30);
    GameClockAt(opening);
    Summon(5);
    int saves = 0;
    writer->OnDataWrite.Add([&](InGameData::DataType) { ++saves; });
    ASSERT_TRUE(Open().opened);
    ASSERT_TRUE(RunUntil([&] { return saves > 0; })) << "the opening requested no save";
    Summon(2);
    const int before = saves;
    dataManager->RequestSave();
    ASSERT_TRUE(RunUntil([&] { return saves > before; }));

    NewProcess();
    Start();
    ASSERT_TRUE(dailyChest->Loaded());
    EXPECT_EQ(dailyChest->Chest().LastTimeOpened(), DateTime(2026, 3, 2, 23, 50));
    EXPECT_EQ(dailyChest->Chest().DemonsSummoned(), 2);
    // The next game-clock day is near: ten minutes after the opening the calendar wait is over
    // (the coin, spent, is what still holds it).
    GameClockAt(DateTime(2026, 3, 3, 0, 0));
    EXPECT_FALSE(dailyChest->IsWaitCompleted());
    EXPECT_EQ(wallet->DailyRewardCoin(), 0);
    EXPECT_TRUE(dailyChest->Chest().IsWaitCompleted(1, DateTime(2026, 3, 3, 0, 0)));
}

}  // namespace
}  // namespace ChestTesting
