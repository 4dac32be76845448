// The starter pack on the running game against the real backend: granted at the first start of
// a new account, never again at the next start on the same backend file, and a refusal logged.
#include <string>

#include "tests/economy/chests/ChestScene.h"

namespace ChestTesting {
namespace {

class StarterPackTest : public ChestScene {
protected:
    // Frames after the store load long enough for a purchase to be asked and answered.
    void SettleAfterStoreLoad() {
        for (int i = 0; i < 30; ++i) {
            driver->Frame(1.0 / 30.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(RunUntil([&] { return wallet->InventoryLoaded(); }));
    }
};

TEST_F(StarterPackTest, GrantedOnceAcrossTwoStartsOnTheSameBackendFile) {
    Start();
    ASSERT_TRUE(RunUntil([&] { return Owned("StarterPack") == 1 && wallet->InventoryLoaded(); }))
        << "the starter pack never arrived";
    EXPECT_EQ(starterPack->PurchasesRequested(), 1);
    EXPECT_EQ(PurchasedIds(), std::vector<std::string>{"StarterPack"});
    EXPECT_EQ(Currency("SP"), 0);
    // Two cards of each starter: each starter is unlocked.
    for (int demon : {1, 2, 3}) EXPECT_EQ(wallet->DemonCardAmount(demon), 2) << "demon " << demon;
    SettleAfterStoreLoad();
    EXPECT_EQ(starterPack->PurchasesRequested(), 1);

    NewProcess();
    Start();
    SettleAfterStoreLoad();
    EXPECT_EQ(starterPack->PurchasesRequested(), 0);
    EXPECT_TRUE(purchases.empty());
    EXPECT_EQ(Owned("StarterPack"), 1);
    for (int demon : {1, 2, 3}) EXPECT_EQ(wallet->DemonCardAmount(demon), 2) << "demon " << demon;
    EXPECT_FALSE(log.CountContaining("Error opening starter pack: "));
}

TEST_F(StarterPackTest, ARefusedPurchaseIsLoggedAndAskedAgainAtTheNextStart) {
    // A new account whose starter coin an operator took back before its first start.
    LogIn("coinless-device");
    const auto taken = OperatorCall("/Server/SubtractUserVirtualCurrency",
                                    {{"PlayFabId", playFabId}, {"VirtualCurrency", "SP"}, {"Amount", 1}});
    ASSERT_EQ(taken.value("code", 0), 200) << taken.dump();

    NewProcess();
    Start("coinless-device");
    SettleAfterStoreLoad();
    EXPECT_EQ(starterPack->PurchasesRequested(), 1);
    EXPECT_TRUE(purchases.empty());
    EXPECT_EQ(Owned("StarterPack"), 0);
    EXPECT_EQ(log.CountContaining("Error opening starter pack: "), 1u);

    NewProcess();
    Start("coinless-device");
    SettleAfterStoreLoad();
    EXPECT_EQ(starterPack->PurchasesRequested(), 1) << "a player without the pack is asked for it at each start";
}

}  // namespace
}  // namespace ChestTesting
