// The player actions on the live game (the headless main scene on the embedded backend, a new
// player of the default content), paid through the game's wallet: the backend's balances
// follow each action, the wallet's refusals reach the error popup once, and a gate's reward the
// backend granted before is kept claimed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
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
        auto options = UmbrakGame::Testing::GameOptions(directory.Path(), out);
        options.Services.ContentDir = content;
        game = std::make_unique<HeadlessGame>(std::move(options));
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
    // The content the embedded backend imports on its first run.
    std::filesystem::path content = "content";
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
    void BuyRewardItem(const std::string&, const std::string&, Success, Success, Failure) override {
        Sent.push_back("item");
    }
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

// Gate 1's two zones hold a handful of people each, both attacked from the start, so one demon
// wipes the gate out within seconds and its best reward is earned; `rewardPrice` is what the store asks for each gate reward, in gold.
class GateRewardTest : public PlayerActionsTest {
protected:
    explicit GateRewardTest(int rewardPrice = 0) : price(rewardPrice) {}

    void SetUp() override {
        namespace fs = std::filesystem;
        fs::copy("content", contentCopy.Path(), fs::copy_options::recursive);
        Edit("title/zones.json", [](nlohmann::ordered_json& d) {
            for (auto& zone : d["zones"])
                if (zone["id"] == "ashvale" || zone["id"] == "brimford") zone["population"] = 10;
        });
        // Both zones under attack from the start.
        Edit("title/goh.json", [](nlohmann::ordered_json& d) {
            auto& waves = d["goh"][0]["waves"];
            waves[0]["zones"] = waves[1]["zones"];
            waves.erase(1);
        });
        Edit("economy/stores/MainStore.json", [this](nlohmann::ordered_json& d) {
            for (auto& entry : d["Store"])
                if (entry["ItemId"].get<std::string>().rfind("gohreward_", 0) == 0)
                    entry["VirtualCurrencyPrices"] = {{"GO", price}};
        });
        content = contentCopy.Path();
        PlayerActionsTest::SetUp();
        ASSERT_FALSE(Run([&](ActionDone done) { actions->Summon(1, 0, 1, done); }));
        ASSERT_TRUE(game->RunUntil([&] { return Gate().CurrentPopulation() == 0; }, 60))
            << Gate().CurrentPopulation() << " of " << Gate().InitialPopulation() << " left";
        ASSERT_EQ(Gate().CurrentReward(), "gohreward_0_2");
    }

    void Edit(const std::string& file, const std::function<void(nlohmann::ordered_json&)>& change) {
        const auto path = contentCopy.Path() / file;
        std::ifstream in(path);
        auto document = nlohmann::ordered_json::parse(in);
        change(document);
        std::ofstream(path) << document.dump(1);
    }
    Gameplay::Detail::GoH& Gate() { return *game->Parts().DataManager->GetGoH(1); }
    size_t ErrorPopups() const {
        size_t count = 0;
        for (const auto& shown : game->Parts().Messages->History())
            count += shown.Kind == InGameData::HeadlessUIMessageManager::ShownKind::Error ? 1 : 0;
        return count;
    }
    // What the backend holds of gate 1 now.
    nlohmann::json SavedGate() {
        EXPECT_TRUE(game->RunFor(1));
        return Saved(directory.Path(), 1).Gate;
    }

    InGameData::Testing::TempDirectory contentCopy;
    int price;
};

// The reward was granted on an earlier run whose save never arrived: the backend refuses to sell
// it again (LimitedEditionItemUnavailable), and the claim stands, saved, without an error popup.
TEST_F(GateRewardTest, ARewardTheBackendGrantedBeforeIsMarkedClaimedWithoutAnError) {
    bool granted = false;
    game->Parts().Economy->PurchaseItem(
        "gohreward_0_2", PlayerActions::GateRewardCurrency, [&](const InGameData::PurchaseItemResult&) { granted = true; },
        [&](const InGameData::BackendError& error) { FAIL() << error.ErrorMessage; });
    ASSERT_TRUE(game->RunUntil([&] { return granted; }, 30));
    ASSERT_FALSE(Gate().RewardClaimed());
    EXPECT_EQ(SavedGate()["rewardClaimed"], false);
    const size_t errorsBefore = ErrorPopups();

    const auto refusal = Run([&](ActionDone done) { actions->ClaimGateReward(1, done); });
    EXPECT_FALSE(refusal) << refusal->Message;
    EXPECT_TRUE(Gate().RewardClaimed());
    EXPECT_EQ(ErrorPopups(), errorsBefore);
    EXPECT_FALSE(game->Parts().Messages->IsLocked());
    EXPECT_EQ(game->Services().Log().CountContaining("The reward of gate 1 was granted before: marked claimed"), 1u);
    EXPECT_EQ(SavedGate()["rewardClaimed"], true);
}

class UnaffordableGateRewardTest : public GateRewardTest {
protected:
    UnaffordableGateRewardTest() : GateRewardTest(1'000'000) {}
};

// Any other refusal of the purchase is shown once, as the backend's text (not a localization
// key), and the claim made before the payment stays, as for every paid action.
TEST_F(UnaffordableGateRewardTest, AnotherRefusalIsOnePopupWithTheBackendsText) {
    const size_t errorsBefore = ErrorPopups();
    const auto refusal = Run([&](ActionDone done) { actions->ClaimGateReward(1, done); });
    ASSERT_TRUE(refusal);
    EXPECT_FALSE(refusal->IsKey);
    EXPECT_FALSE(refusal->Message.empty());
    ASSERT_EQ(ErrorPopups(), errorsBefore + 1);
    const auto& shown = game->Parts().Messages->History();
    const auto last = std::find_if(shown.rbegin(), shown.rend(), [](const auto& s) {
        return s.Kind == InGameData::HeadlessUIMessageManager::ShownKind::Error;
    });
    EXPECT_EQ(last->Text, refusal->Message);
    EXPECT_FALSE(last->IsKey);
    EXPECT_TRUE(Gate().RewardClaimed());
    EXPECT_FALSE(game->Parts().Messages->IsLocked());
}

// A store purchase refused by the backend shows its text as a text.
TEST_F(PlayerActionsTest, ARefusedStorePurchaseShowsTheBackendsTextOnce) {
    bool refused = false;
    game->Parts().Economy->PurchaseItem(
        "demoncard_1", "RU", [&](const InGameData::PurchaseItemResult&) {},
        [&](const InGameData::BackendError&) { refused = true; });
    ASSERT_TRUE(game->RunUntil([&] { return refused; }, 30));
    const auto& shown = game->Parts().Messages->History();
    ASSERT_FALSE(shown.empty());
    const auto last = std::find_if(shown.rbegin(), shown.rend(), [](const auto& s) {
        return s.Kind == InGameData::HeadlessUIMessageManager::ShownKind::Error;
    });
    ASSERT_NE(last, shown.rend());
    EXPECT_FALSE(last->IsKey) << last->Text;
}

}  // namespace
}  // namespace Actions
