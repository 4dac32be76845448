// The player actions on the live game (the headless main scene on the embedded backend, a new
// player of the default content), paid through the game's wallet: the backend's balances
// follow each action, and the wallet's refusals reach the error popup.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "actions/PlayerActions.h"
#include "actions/WalletPayments.h"
#include "apps/umbrak/HeadlessGame.h"
#include "data/messages/HeadlessUIMessageManager.h"
#include "economy/store/EconomyManager.h"
#include "economy/wallet/PlayerWallet.h"
#include "gameplay/gates/GoH.h"
#include "gameplay/gates/GoHSlot.h"
#include "tests/apps/umbrak/GameTestSupport.h"

namespace Actions {
namespace {

using UmbrakGame::HeadlessGame;

class PlayerActionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        game = std::make_unique<HeadlessGame>(UmbrakGame::Testing::GameOptions(directory.Path(), out));
        ASSERT_TRUE(game->RunUntilLive());
        auto& parts = game->Parts();
        ASSERT_TRUE(game->RunUntil([&] { return parts.Wallet->InventoryLoaded() && parts.Economy->Store(); }, 30));
        payments = std::make_unique<WalletPayments>(*parts.Wallet, *parts.Economy, *parts.DataManager);
        actions = std::make_unique<PlayerActions>(*parts.DataManager, *payments, parts.Messages);
    }
    void TearDown() override {
        actions.reset();
        payments.reset();
        game.reset();
    }

    // Runs the action to its end; the refusal, if any.
    std::optional<ActionRefusal> Run(const std::function<void(ActionDone)>& action) {
        bool finished = false;
        std::optional<ActionRefusal> refusal;
        action([&](const std::optional<ActionRefusal>& r) {
            finished = true;
            refusal = r;
        });
        EXPECT_TRUE(game->RunUntil([&] { return finished; }, 30)) << "the action never finished";
        return refusal;
    }

    Economy::PlayerWallet& Wallet() { return *game->Parts().Wallet; }
    Gameplay::Detail::GoHSlot& Slot(int goh, int index) {
        return *game->Parts().DataManager->GetGoH(goh)->SlotList()[static_cast<size_t>(index)];
    }

    InGameData::Testing::TempDirectory directory;
    std::ostringstream out;
    std::unique_ptr<HeadlessGame> game;
    std::unique_ptr<WalletPayments> payments;
    std::unique_ptr<PlayerActions> actions;
};

TEST_F(PlayerActionsTest, AccelerationPaysRubiesForGoldAndCollectionPaysTheServedGold) {
    ASSERT_FALSE(Run([&](ActionDone done) { actions->Summon(1, 0, 1, done); }));
    ASSERT_TRUE(game->RunFor(3));
    const int rubies = Wallet().Ruby();
    const int gold = Wallet().Gold();
    const int64_t cost = PlayerActions::AccelerateCost(*game->Parts().DataManager->metaObjects(),
                                                       static_cast<int>(Slot(1, 0).GetDemonMinutesLeft()));
    const int64_t acceleratedGold = PlayerActions::AccelerateGoldReward(Slot(1, 0));
    ASSERT_LE(cost, rubies);
    ASSERT_FALSE(Run([&](ActionDone done) { actions->Accelerate(1, 0, done); }));
    EXPECT_EQ(Wallet().Ruby(), rubies - cost);
    EXPECT_EQ(Wallet().Gold(), gold + acceleratedGold);
    // The rest of its service is fought at once and the demon leaves.
    EXPECT_EQ(Slot(1, 0).CurrentDemon(), nullptr);

    // A demon that serves its whole lifetime is collected for the gold of the turns served.
    ASSERT_FALSE(Run([&](ActionDone done) { actions->Summon(1, 1, 2, done); }));
    ASSERT_TRUE(game->RunUntil([&] { return Slot(1, 1).Ready(); }, 7 * 24 * 3600.0));
    const int before = Wallet().Gold();
    const int64_t served = PlayerActions::GoldReward(Slot(1, 1));
    ASSERT_GT(served, 0);
    ASSERT_FALSE(Run([&](ActionDone done) { actions->Collect(1, 1, done); }));
    EXPECT_EQ(Slot(1, 1).CurrentDemon(), nullptr);
    EXPECT_EQ(Wallet().Gold(), before + served);
    EXPECT_FALSE(game->Parts().Messages->IsLocked());

    // The backend holds the same balances.
    auto backend = UmbrakGame::Testing::BackendView::Embedded(directory.Path());
    const auto currencies = backend.Currencies(backend.LogIn("device-a"));
    EXPECT_EQ(currencies.at("RU"), Wallet().Ruby());
    EXPECT_EQ(currencies.at("GO"), Wallet().Gold());
}

// A wallet whose payments go out and are never answered: the app ends before the answer.
class UnansweredWallet final : public IActionWallet {
public:
    std::vector<std::string> Sent;
    int64_t Rubies() const override { return 1'000'000; }
    int64_t Mana() const override { return 1'000'000; }
    void AddGold(int64_t, Success, Failure) override { Sent.push_back("gold"); }
    void SpendRubiesForGold(int64_t, int64_t, Success, Failure) override { Sent.push_back("rubies"); }
    void SpendMana(int64_t, Success, Failure) override { Sent.push_back("mana"); }
    void LevelUpDemon(Gameplay::Detail::Demon&, Success, Failure) override { Sent.push_back("level"); }
    void BuyRewardItem(const std::string&, const std::string&, Success, Failure) override { Sent.push_back("item"); }
};

// What the backend holds of gate 1 and of demon `demonId`, as the next start would read it.
struct SavedState {
    nlohmann::json Gate;
    nlohmann::json Demon;
};

SavedState Saved(const std::filesystem::path& directory, int demonId) {
    auto backend = UmbrakGame::Testing::BackendView::Embedded(directory);
    const auto data = backend.UserData(backend.LogIn("device-a"));
    SavedState state;
    const auto gates = nlohmann::json::parse(data.at("gohData_0"));
    for (const auto& gate : gates["goh"])
        if (gate["metaGohId"] == 1) state.Gate = gate;
    const auto demons = nlohmann::json::parse(data.at("gameDataA"));
    for (const auto& demon : demons["demons"])
        if (demon["metaDemonId"] == demonId) state.Demon = demon;
    return state;
}

// The change an action pays for is saved before its payment goes out: when the app ends with the
// payment unanswered, the next start finds the slot freed (nothing to collect or accelerate
// again) or the tech used (nothing to buy again).
TEST_F(PlayerActionsTest, ThePaidChangeIsSavedBeforeThePaymentIsSent) {
    ASSERT_FALSE(Run([&](ActionDone done) { actions->Summon(1, 0, 1, done); }));
    ASSERT_FALSE(Run([&](ActionDone done) { actions->Summon(1, 1, 2, done); }));
    ASSERT_TRUE(game->RunFor(3));
    UnansweredWallet unanswered;
    PlayerActions stalled(*game->Parts().DataManager, unanswered, game->Parts().Messages);

    stalled.Accelerate(1, 0, nullptr);
    stalled.BuyTech(2, 7, nullptr);
    EXPECT_EQ(unanswered.Sent, (std::vector<std::string>{"rubies", "mana"}));
    ASSERT_TRUE(game->RunFor(1));
    SavedState saved = Saved(directory.Path(), 2);
    EXPECT_EQ(saved.Gate["slots"][0]["currentDemon"], -1);
    EXPECT_EQ(saved.Gate["slots"][1]["currentDemon"], 2);
    EXPECT_EQ(saved.Demon["usedTechsIds"], nlohmann::json::array({7}));

    ASSERT_TRUE(game->RunUntil([&] { return Slot(1, 1).Ready(); }, 7 * 24 * 3600.0));
    stalled.Collect(1, 1, nullptr);
    EXPECT_EQ(unanswered.Sent.back(), "gold");
    ASSERT_TRUE(game->RunFor(1));
    saved = Saved(directory.Path(), 2);
    EXPECT_EQ(saved.Gate["slots"][1]["currentDemon"], -1);
}

TEST_F(PlayerActionsTest, TooFewRubiesRefuseTheAccelerationWithTheErrorPopupAndNothingChanges) {
    ASSERT_FALSE(Run([&](ActionDone done) { actions->Summon(1, 0, 1, done); }));
    // Spend every ruby on a store item first.
    bool bought = false;
    game->Parts().Economy->PurchaseItem(
        "go_1", "RU", [&](const InGameData::PurchaseItemResult&) { bought = true; },
        [&](const InGameData::BackendError& error) { FAIL() << error.ErrorMessage; });
    ASSERT_TRUE(game->RunUntil([&] { return bought && Wallet().Ruby() == 0; }, 30));
    const int gold = Wallet().Gold();

    const auto refusal = Run([&](ActionDone done) { actions->Accelerate(1, 0, done); });
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->Message, "Not enough Rubies");
    EXPECT_TRUE(refusal->IsKey);
    EXPECT_NE(Slot(1, 0).CurrentDemon(), nullptr);
    EXPECT_FALSE(Slot(1, 0).Ready());
    EXPECT_EQ(Wallet().Gold(), gold);
    const auto& shown = game->Parts().Messages->History();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().Kind, InGameData::HeadlessUIMessageManager::ShownKind::Error);
    EXPECT_EQ(shown.back().Text, "Not enough Rubies");
    EXPECT_FALSE(game->Parts().Messages->IsLocked());
}

TEST_F(PlayerActionsTest, ActionsTheScreensWouldNotOfferAreRefusedWithTheirReason) {
    ASSERT_FALSE(Run([&](ActionDone done) { actions->Summon(1, 0, 1, done); }));
    struct Case {
        const char* Name;
        std::function<void(ActionDone)> Action;
        std::string Reason;
    };
    const Case cases[] = {
        {"unknown gate", [&](ActionDone d) { actions->Summon(99, 0, 2, d); }, "Gate 99 does not exist"},
        {"unknown slot", [&](ActionDone d) { actions->Summon(1, 9, 2, d); }, "Gate 1 has no slot 9"},
        {"unknown demon", [&](ActionDone d) { actions->Summon(1, 1, 999, d); }, "Demon 999 does not exist"},
        {"demon already serving", [&](ActionDone d) { actions->Summon(1, 1, 1, d); },
         "Demon 1 already serves in gate 1"},
        {"gate not open", [&](ActionDone d) { actions->Summon(2, 0, 2, d); }, "Gate 2 is queued, not open"},
        {"empty slot", [&](ActionDone d) { actions->Collect(1, 1, d); }, "Slot 1 of gate 1 is empty"},
        {"not summoned", [&](ActionDone d) { actions->BuyTech(2, 1, d); }, "Demon 2 is not summoned"},
        {"reward not earned", [&](ActionDone d) { actions->ClaimGateReward(1, d); },
         "Gate 1 is open: no reward to claim yet"},
        {"level-up without cards", [&](ActionDone d) { actions->LevelUp(1, d); },
         std::string(PlayerActions::LevelUpErrorPrefix) + WalletPayments::NotEnoughCards},
    };
    const int mana = Wallet().Mana();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto refusal = Run(c.Action);
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->Message, c.Reason);
    }
    EXPECT_EQ(Wallet().Mana(), mana);
}

}  // namespace
}  // namespace Actions
