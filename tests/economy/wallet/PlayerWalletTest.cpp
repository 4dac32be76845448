// The wallet in the game scene against the real backend (embedded, on a fresh SQLite file with
// the shipped content): inventory loads, currency changes through the store's cloud functions,
// failures, mana regeneration on game time and demon level-ups.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/economy/store/StoreScene.h"

namespace Economy {
namespace {

using Testing::StoreScene;

// Drives the wallet through purchases, spending, exchanges, regeneration and level-ups, and
// compares its local balances with what the backend holds. A change goes out as a cloud script
// call and shows locally once the answer arrives; Reload() then fetches the inventory again to
// prove that both sides agree. RunWallet() collects the answer of one wallet call, and positions
// in the operation log show whether the backend was asked at all. A new player starts with 350
// gold, 100 rubies and 1000 mana, and most expected numbers follow from these. Tests call Start()
// first unless they check the wallet before its first load or before the store exists.
class PlayerWalletTest : public StoreScene {
protected:
    int BalanceOf(CurrencyType type) const {
        switch (type) {
            case CurrencyType::souls: return wallet->Souls();
            case CurrencyType::mana: return wallet->Mana();
            case CurrencyType::gold: return wallet->Gold();
            case CurrencyType::ruby: return wallet->Ruby();
            // Both exp and realMoney end here. The wallet has no real-money balance, so the
            // real-money case below checks that experience did not move.
            default: return wallet->ExpPoints();
        }
    }

    void Reload() {
        // The counter is read before the request, so an update that came earlier cannot end the
        // wait. This suits loads that succeed; the test of a failed load waits for the transport's
        // completed count instead.
        const int before = inventoryUpdates;
        wallet->LoadInventory();
        Pump([&] { return inventoryUpdates > before; });
    }

    // Counts cloud script calls alone, so an inventory load or a purchase in the same stretch does
    // not disturb the number.
    size_t ScriptCallsSince(size_t from) const {
        const std::vector<std::string> ops = OperationsSince(from);
        return static_cast<size_t>(std::count(ops.begin(), ops.end(), "Client/ExecuteCloudScript"));
    }
};

TEST_F(PlayerWalletTest, InventoryLoadSetsTheBalancesAndTheCardsOfEachLoad) {
    EXPECT_EQ(wallet->Gold(), 350);  // the starting values show until the first load
    EXPECT_EQ(wallet->Mana(), 10);
    EXPECT_FALSE(wallet->InventoryLoaded());

    Start();
    EXPECT_EQ(wallet->Gold(), 350);
    EXPECT_EQ(wallet->Ruby(), 100);
    EXPECT_EQ(wallet->Mana(), 1000);
    EXPECT_EQ(wallet->DailyRewardCoin(), 1);
    EXPECT_TRUE(wallet->DemonCollectibles().empty());
    EXPECT_EQ(inventoryUpdates, 1);
    EXPECT_GE(manaScheduler.Calls, 1);
    EXPECT_EQ(storeLoads, 1) << "the store loads once the wallet holds an inventory";

    // The pack costs 40 rubies, leaving 60 of 100, and the demoncard_2 below costs 150 gold,
    // leaving 200 of 350. The refused demoncard_7 between them must not change either balance.
    ASSERT_TRUE(Purchase("demonpack_1", StoreSettings::RUBY_CURRENCYID).ok);
    EXPECT_FALSE(Purchase("demoncard_7", StoreSettings::GOLD_CURRENCYID).error.empty())
        << "450 gold with 350: the backend refuses";
    ASSERT_TRUE(Purchase("demoncard_2", StoreSettings::GOLD_CURRENCYID).ok);
    EXPECT_EQ(wallet->Ruby(), 60);
    EXPECT_EQ(wallet->Gold(), 200);

    // Cards are rebuilt from each load: one collectible per card item, none for other items.
    ASSERT_EQ(wallet->DemonCollectibles().size(), 2u);
    // The pack holds ten cards of demon 1, and they form a single collectible with an amount of
    // 10. Together with demon 2 that makes two collectibles, although the inventory holds more
    // items.
    const DemonCollectible& first = wallet->GetDemonCollectible(1);
    EXPECT_TRUE(first.DemonUnlocked());
    EXPECT_EQ(first.DemonCards(), 10);
    EXPECT_EQ(wallet->DemonCardAmount(2), 1);
    EXPECT_TRUE(wallet->IsDemonUnlocked(2));
    EXPECT_FALSE(wallet->IsDemonUnlocked(9));
    EXPECT_EQ(wallet->DemonCardAmount(9), 0);
    EXPECT_GT(wallet->InventoryResult()->Inventory.size(), 2u) << "the pack itself is kept as an item";

    // Asking for a demon without cards appends it, locked, and never fails.
    const DemonCollectible& none = wallet->GetDemonCollectible(9);
    EXPECT_FALSE(none.DemonUnlocked());
    EXPECT_EQ(none.DemonCards(), 0);
    EXPECT_EQ(wallet->DemonCollectibles().size(), 3u);
    // The entry for demon 9 existed only because it was asked for. The reload rebuilds the list
    // from the inventory, so the size returns from 3 to 2.
    Reload();
    EXPECT_EQ(wallet->DemonCollectibles().size(), 2u) << "a load replaces the list";
}

TEST_F(PlayerWalletTest, CurrencyChangesGoThroughTheBackendAndApplyItsAnswer) {
    Start();
    enum class Op { Spend, Add };
    struct Case {
        const char* name;
        Op op;
        CurrencyType type;
        int amount;
        const char* error;  // nullptr: succeeds; "" : the backend's refusal
        int change;         // of the type's local balance
        bool backendCall;
        bool reschedulesMana;
    };
    // The order matters, because each case starts from the balances the last one left. Mana goes
    // from 1000 to 0, so spending 1 more fails and the later 20 are added to 0. Gold goes from 350
    // to 250 and then 275, and rubies from 100 to 70. Spending zero mana still calls the backend
    // and reschedules the notification, while zero souls succeed without a call.
    const Case cases[] = {
        {"all the mana", Op::Spend, CurrencyType::mana, 1000, nullptr, -1000, true, true},
        {"zero mana with zero", Op::Spend, CurrencyType::mana, 0, nullptr, 0, true, true},
        {"mana short", Op::Spend, CurrencyType::mana, 1, "Not enough Mana", 0, false, false},
        {"gold short by one", Op::Spend, CurrencyType::gold, 351, "Not enough Gold", 0, false, false},
        {"gold", Op::Spend, CurrencyType::gold, 100, nullptr, -100, true, false},
        {"rubies short", Op::Spend, CurrencyType::ruby, 101, "Not enough Rubies", 0, false, false},
        {"rubies", Op::Spend, CurrencyType::ruby, 30, nullptr, -30, true, false},
        {"souls short", Op::Spend, CurrencyType::souls, 1, "Not enough Souls", 0, false, false},
        {"zero souls", Op::Spend, CurrencyType::souls, 0, nullptr, 0, false, false},
        {"spend experience", Op::Spend, CurrencyType::exp, 0, "Unspendable currency", 0, false, false},
        {"spend real money", Op::Spend, CurrencyType::realMoney, 0, "Unspendable currency", 0, false, false},
        {"add souls", Op::Add, CurrencyType::souls, 5, "Unspendable currency", 0, false, false},
        {"add experience", Op::Add, CurrencyType::exp, 5, "Unspendable currency", 0, false, false},
        {"add gold", Op::Add, CurrencyType::gold, 25, nullptr, 25, true, false},
        {"add mana", Op::Add, CurrencyType::mana, 20, nullptr, 20, true, true},
        {"add rubies, which the backend refuses", Op::Add, CurrencyType::ruby, 10, "", 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Balance, operation count and scheduler calls are noted before each case, so the checks
        // below see only what this one call caused.
        const int before = BalanceOf(c.type);
        const size_t opsBefore = faults->Operations().size();
        const int scheduledBefore = manaScheduler.Calls;
        Answer answer = RunWallet([&](auto ok, auto fail) {
            if (c.op == Op::Spend) wallet->SpendCurrency(c.type, c.amount, ok, fail);
            else wallet->AddCurrency(c.type, c.amount, ok, fail);
        });
        if (c.error == nullptr) {
            EXPECT_TRUE(answer.ok) << answer.error;
        } else if (*c.error == '\0') {
            // The wording of a backend refusal is not fixed here, only that some message arrives.
            // The wallet's own refusals, in the branch below, are compared exactly.
            EXPECT_FALSE(answer.ok);
            EXPECT_FALSE(answer.error.empty()) << "the backend's message reaches the caller";
        } else {
            EXPECT_EQ(answer.error, c.error);
        }
        EXPECT_EQ(BalanceOf(c.type) - before, c.change);
        EXPECT_EQ(ScriptCallsSince(opsBefore), c.backendCall ? 1u : 0u);
        EXPECT_EQ(manaScheduler.Calls > scheduledBefore, c.reschedulesMana);
    }
    // The local balances are the backend's.
    const int gold = wallet->Gold(), ruby = wallet->Ruby(), mana = wallet->Mana();
    // The reload overwrites the local balances with the backend's. Equal values before and after
    // show that the local arithmetic did not drift over all the cases.
    Reload();
    EXPECT_EQ(wallet->Gold(), gold);
    EXPECT_EQ(wallet->Ruby(), ruby);
    EXPECT_EQ(wallet->Mana(), mana);
}

TEST_F(PlayerWalletTest, ABackendFailureKeepsTheLocalBalance) {
    Start();
    struct Case {
        const char* name;
        bool requestArrives;  // the reply is lost after the backend applied the change
        int backendGoldAfter;
    };
    const Case cases[] = {{"no reply: nothing reached the backend", false, 350},
                          {"reply lost: the backend spent, the next load shows it", true, 300}};
    // Carries the backend's true gold from case to case. It stays 350 when the request never
    // arrives. When only the reply is lost, the wallet still shows 350 after the call, and the
    // reload brings it to 300.
    int expectedBackend = 350;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The reload comes before the fault is set; in the opposite order the inventory load would
        // use up the fault and the spend would go through.
        Reload();
        ASSERT_EQ(wallet->Gold(), expectedBackend);
        if (c.requestArrives) faults->DropNext(1);
        else faults->FailNext(1);
        Answer answer = RunWallet([&](auto ok, auto fail) { wallet->SpendCurrency(CurrencyType::gold, 50, ok, fail); });
        EXPECT_FALSE(answer.ok);
        EXPECT_FALSE(answer.error.empty());
        EXPECT_EQ(wallet->Gold(), expectedBackend) << "unchanged until the backend confirms";
        Reload();
        EXPECT_EQ(wallet->Gold(), c.requestArrives ? expectedBackend - 50 : expectedBackend);
        expectedBackend = wallet->Gold();
        EXPECT_EQ(expectedBackend, c.backendGoldAfter);
    }
}

TEST_F(PlayerWalletTest, RubiesForGoldInOneCallAppliesTheAmountsAsked) {
    Start();
    const size_t opsBefore = faults->Operations().size();
    bool called = false;
    // Both callbacks set the same flag, so the check below fails if either one runs. The request
    // asks for 101 rubies when the player has 100, one more than is available.
    wallet->AddGOCurrencyAndSpendRUCurrency(101, 500, [&] { called = true; }, [&](const std::string&) { called = true; });
    driver->Frame();
    EXPECT_FALSE(called) << "too few rubies: no callback, no call";
    EXPECT_EQ(ScriptCallsSince(opsBefore), 0u);

    // 100 - 20 leaves 80 rubies and 350 + 500 gives 850 gold. One call changes both balances, and
    // the reload below confirms that the backend made the same two changes.
    Answer answer = RunWallet([&](auto ok, auto fail) { wallet->AddGOCurrencyAndSpendRUCurrency(20, 500, ok, fail); });
    ASSERT_TRUE(answer.ok) << answer.error;
    EXPECT_EQ(wallet->Ruby(), 80);
    EXPECT_EQ(wallet->Gold(), 850);
    Reload();
    EXPECT_EQ(wallet->Ruby(), 80);
    EXPECT_EQ(wallet->Gold(), 850);
}

TEST_F(PlayerWalletTest, CurrencyChangesBeforeTheStoreExistsFailWithAClearMessage) {
    // Logs in without loading the store. These currency changes go through the store's cloud
    // functions, so the wallet has to answer with its own message before any call is made.
    LogIn();
    const size_t opsBefore = faults->Operations().size();
    for (CurrencyType type : {CurrencyType::mana, CurrencyType::gold, CurrencyType::ruby}) {
        Answer spent = RunWallet([&](auto ok, auto fail) { wallet->SpendCurrency(type, 1, ok, fail); });
        EXPECT_EQ(spent.error, PlayerWallet::StoreNotLoaded);
        Answer added = RunWallet([&](auto ok, auto fail) { wallet->AddCurrency(type, 1, ok, fail); });
        EXPECT_EQ(added.error, PlayerWallet::StoreNotLoaded);
    }
    Answer exchanged = RunWallet([&](auto ok, auto fail) { wallet->AddGOCurrencyAndSpendRUCurrency(1, 1, ok, fail); });
    EXPECT_EQ(exchanged.error, PlayerWallet::StoreNotLoaded);
    EXPECT_EQ(ScriptCallsSince(opsBefore), 0u);
    // Souls are local and need no store.
    EXPECT_TRUE(RunWallet([&](auto ok, auto fail) { wallet->SpendCurrency(CurrencyType::souls, 0, ok, fail); }).ok);
}

TEST_F(PlayerWalletTest, AFailedInventoryLoadLeavesTheWalletLoadingUntilALaterOneSucceeds) {
    Start();
    ASSERT_TRUE(Purchase("demoncard_1", StoreSettings::GOLD_CURRENCYID).ok);
    // A failed load gives no inventory update to wait for, so the test watches the transport's
    // completed count instead. It is read before the request, or a quick failure could be missed.
    const int completed = faults->Completed();
    faults->FailNext(1);
    wallet->LoadInventory();
    Pump([&] { return faults->Completed() > completed; });
    // The transport can count the request as completed while its answer is still queued for the
    // main thread. Draining runs the wallet's failure handling before the state is checked.
    app->MainThread().Drain();
    EXPECT_FALSE(wallet->InventoryLoaded());
    EXPECT_EQ(wallet->Gold(), 200) << "balances and cards stay as the last load left them";
    EXPECT_EQ(wallet->DemonCardAmount(1), 1);
    Reload();
    EXPECT_TRUE(wallet->InventoryLoaded());
}

TEST_F(PlayerWalletTest, ManaRegeneratesTowardsTheCapOnGameTimeWithoutBackendCalls) {
    Start();
    struct Case {
        const char* name;
        bool spend;
        int amount;
        std::vector<int> afterEachTick;
    };
    // The cap is 1000. Below it a tick adds one, so spending 5 from a full balance gives 995 and
    // five ticks restore it, while the sixth must change nothing. Above it a tick does not count
    // down but sets the cap directly.
    const Case cases[] = {
        {"995 climbs one a tick and stops at the cap", true, 5, {996, 997, 998, 999, 1000, 1000}},
        {"1020 drops to the cap at once", false, 25, {1000, 1000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Answer answer = RunWallet([&](auto ok, auto fail) {
            if (c.spend) wallet->SpendCurrency(CurrencyType::mana, c.amount, ok, fail);
            else wallet->AddCurrency(CurrencyType::mana, c.amount, ok, fail);
        });
        ASSERT_TRUE(answer.ok) << answer.error;
        for (int expected : c.afterEachTick) {
            wallet->ManaTick();
            EXPECT_EQ(wallet->Mana(), expected);
        }
    }

    // The routine ticks every 9 seconds of game time: from 995, five ticks reach the cap.
    ASSERT_TRUE(RunWallet([&](auto ok, auto fail) { wallet->SpendCurrency(CurrencyType::mana, 5, ok, fail); }).ok);
    ASSERT_EQ(wallet->Mana(), 995);
    const size_t opsBefore = faults->Operations().size();
    // The routine is already running, so where its next tick falls is not known here. In 19
    // seconds a 9-second period ticks two or three times, hence a range instead of one value.
    driver->RunFor(2 * 9.0 + 1.0);
    EXPECT_GE(wallet->Mana(), 996);
    EXPECT_LE(wallet->Mana(), 998);
    // Five more periods are enough even from the lowest accepted value: 996 + 5 passes the cap and
    // is held at 1000.
    driver->RunFor(5 * 9.0);
    EXPECT_EQ(wallet->Mana(), 1000);
    // With neither a cloud script call nor an inventory load in this stretch, the gain can only
    // have been computed locally.
    const std::vector<std::string> ops = OperationsSince(opsBefore);
    EXPECT_EQ(std::count(ops.begin(), ops.end(), "Client/ExecuteCloudScript"), 0);
    EXPECT_EQ(std::count(ops.begin(), ops.end(), "Client/GetUserInventory"), 0);
}

TEST_F(PlayerWalletTest, LevelUpChecksTheCardsAndPaysTheLevelsPrice) {
    Start();
    Gameplay::DemonCard* card = dataManager->DemonCardsData().GetCard(1);
    ASSERT_NE(card, nullptr);
    ASSERT_EQ(card->Level(), 0);
    ASSERT_TRUE(Purchase("demoncard_1", StoreSettings::GOLD_CURRENCYID).ok);  // 1 card, 2 needed
    ASSERT_EQ(wallet->Gold(), 200);

    // One card is held and level 0 needs two. The failed check is silent, so the counter below
    // must stay 0 for both callbacks, and a caller waiting for an answer would get none.
    EXPECT_FALSE(wallet->CanDemonLevelUp(1, 0));
    int calls = 0;
    wallet->LevelUpDemon(*card, [&] { ++calls; }, [&](const std::string&) { ++calls; });
    driver->Frame();
    EXPECT_EQ(calls, 0) << "a failed card check calls neither callback";
    EXPECT_EQ(card->Level(), 0);
    EXPECT_EQ(wallet->Gold(), 200);

    // One single card plus the pack's ten makes 11, enough for all three steps. From here on gold
    // alone decides whether a level-up succeeds.
    ASSERT_TRUE(Purchase("demonpack_1", StoreSettings::RUBY_CURRENCYID).ok);  // 11 cards
    struct Step {
        int levelBefore;
        const char* error;  // nullptr: levels up
        int goldAfter;
    };
    // Common demon: cards 2, 4, 6 and gold 50, 100, 200 for levels 0, 1, 2.
    const Step steps[] = {{0, nullptr, 150}, {1, nullptr, 50}, {2, "Not enough Gold", 50}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.levelBefore);
        // An assertion that stops the test, because every later step relies on the level and gold
        // the previous one left.
        ASSERT_EQ(card->Level(), step.levelBefore);
        EXPECT_TRUE(wallet->CanDemonLevelUp(1, step.levelBefore));
        Answer answer = RunWallet([&](auto ok, auto fail) { wallet->LevelUpDemon(*card, ok, fail); });
        if (step.error == nullptr) {
            EXPECT_TRUE(answer.ok) << answer.error;
            EXPECT_EQ(card->Level(), step.levelBefore + 1);
        } else {
            EXPECT_EQ(answer.error, step.error);
            EXPECT_EQ(card->Level(), step.levelBefore);
        }
        EXPECT_EQ(wallet->Gold(), step.goldAfter);
        EXPECT_EQ(wallet->DemonCardAmount(1), 11) << "cards are compared, never spent";
    }
}

TEST_F(PlayerWalletTest, ItemOwnershipAndPurchaseDatesComeFromTheLastLoad) {
    // Nothing has been loaded yet, and both lookups must cope with that: no ownership, and the
    // default date instead of a failure.
    EXPECT_FALSE(wallet->PlayerHasItem("demoncard_1"));
    EXPECT_EQ(wallet->ItemPurchaseDate("demoncard_1"), Utility::DateTime());
    Start();
    ASSERT_TRUE(Purchase("demoncard_1", StoreSettings::GOLD_CURRENCYID).ok);
    EXPECT_TRUE(wallet->PlayerHasItem("demoncard_1"));
    // The whole id has to match; "demoncard" is only the beginning of an owned item's id and does
    // not count.
    EXPECT_FALSE(wallet->PlayerHasItem("demoncard"));
    EXPECT_FALSE(wallet->PlayerHasItem("StarterPack"));
    EXPECT_EQ(wallet->ItemPurchaseDate("demoncard_1"), GameTesting::BackendStart);
    EXPECT_EQ(wallet->ItemPurchaseDate("StarterPack"), Utility::DateTime()) << "never bought: the zero date";
}

}  // namespace
}  // namespace Economy

namespace Economy {
namespace {

TEST_F(PlayerWalletTest, AnswersThatArriveAfterTheSceneObjectsWentAreDropped) {
    Start();
    int calls = 0;
    // Holding the transport keeps both requests open while their senders are destroyed. The
    // callbacks below refer to the local counter, so any late answer that still reached them would
    // show up in it.
    faults->Hold();
    wallet->SpendCurrency(CurrencyType::gold, 10, [&] { ++calls; }, [&](const std::string&) { ++calls; });
    economyManager->PurchaseItem("demoncard_1", "GO", [&](const auto&) { ++calls; }, [&](const auto&) { ++calls; });
    faults->WaitUntilHeld(1);
    Engine::Destroy(wallet->Object());  // the wallet and the economy manager
    driver->Frame();
    // Read while both requests are still held, so that `completed + 2` stands for exactly these
    // two answers.
    const int completed = faults->Completed();
    faults->Release();
    faults->WaitUntilCompleted(completed + 2);
    // Without this drain the counter could be 0 merely because the answers were still waiting in
    // the queue. Running them proves that they were delivered and dropped.
    app->MainThread().Drain();
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace Economy
