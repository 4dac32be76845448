// The store screen over the game's real economy on the embedded backend (a SQLite file, the
// shipped content, the development store signing real-money receipts): the tabs show the
// backend's store groups, and every purchase flow — bought, refused by the wallet, refused by
// the backend, its answer lost, cancelled by the platform store, tapped twice — leaves the
// wallet and the store as the backend says, driven by taps on the screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "actions/StorePurchases.h"
#include "economy/store/StoreSettings.h"
#include "engine/core/GameObject.h"
#include "engine/headless/HeadlessDisplay.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetQuery.h"
#include "tests/economy/store/StoreScene.h"
#include "ui/screens/KeyartPopup.h"
#include "ui/screens/UIScene.h"
#include "ui/screens/UIScreenManager.h"
#include "ui/screens/UIStoreScreen.h"
#include "ui/store/PriceTag.h"
#include "ui/store/ProductPopup.h"
#include "ui/store/RewardPopup.h"
#include "ui/store/StoreCard.h"
#include "ui/store/StorePopups.h"
#include "ui/store/StoreScreenContents.h"
#include "ui/store/StoreTab.h"

namespace {

using InGameData::HeadlessUIMessageManager;
using UI::StoreTabs;

constexpr const char* PurchaseOp = "Client/PurchaseItem";
constexpr const char* ValidateOp = "Client/ValidateGooglePlayPurchase";

// The platform store as it answers when the player backs out of the payment sheet.
class CancellingPlatformStore final : public Platform::IPlatformStore {
public:
    CancellingPlatformStore(Platform::IPlatformStore& inner, Engine::MainThreadQueue& queue)
        : inner(inner), queue(queue) {}
    void Initialize(std::vector<Platform::StoreProduct> products, DoneCallback onDone) override {
        inner.Initialize(std::move(products), std::move(onDone));
    }
    bool IsInitialized() const override { return inner.IsInitialized(); }
    void Buy(const std::string&, ReceiptCallback, ErrorCallback onError) override {
        ++Asked;
        queue.Post([onError] { onError("UserCancelled"); });
    }
    std::string LocalizedPrice(const std::string& productId) const override { return inner.LocalizedPrice(productId); }
    void SetUnfinishedPurchaseHandler(ReceiptCallback handler) override {
        inner.SetUnfinishedPurchaseHandler(std::move(handler));
    }
    std::vector<Platform::StoreReceipt> UnfinishedPurchases() const override { return inner.UnfinishedPurchases(); }
    void FinishPurchase(const std::string& transactionId) override { inner.FinishPurchase(transactionId); }

    int Asked = 0;

private:
    Platform::IPlatformStore& inner;
    Engine::MainThreadQueue& queue;
};

class StoreScreensTest : public Economy::Testing::StoreScene {
protected:
    void AddComponents(Engine::Scene& scene) override {
        StoreScene::AddComponents(scene);
        if (cancelPurchases) cancelling = std::make_unique<CancellingPlatformStore>(*platformStore, app->MainThread());
        app->SetDisplay(&display);
        screens = UI::AddMainSceneObjects(scene, {});
        if (app->Scenes().BuildIndexOf(UI::UISceneName) < 0) UI::RegisterUIScene(*app, {});
    }
    void Register(Engine::WaspContainer& c) override {
        StoreScene::Register(c);
        if (cancelling) c.SetValue<Platform::IPlatformStore>(cancelling.get());
    }
    void OnEndProcess() override {
        if (app) app->SetDisplay(nullptr);
        cancelling.reset();
        StoreScene::OnEndProcess();
    }

    // Logged in, the store loaded, the UI scene up with the store filled, the store screen open
    // on `tab`.
    void StartStore(StoreTabs tab, const std::string& device) {
        Start(device);
        ASSERT_FALSE(HasFatalFailure());
        screens.keyart->AddStep();
        ASSERT_TRUE(RunUntil([&] {
            contents = app->Scenes().FindObjectOfType<UI::Detail::StoreScreenContents>(true);
            return contents != nullptr && contents->StoreLoaded() && UI::RewardPopup::Instance() != nullptr;
        }));
        Frames(40);  // the key art's dissolve
        auto* manager = app->Scenes().FindObjectOfType<UI::UIScreenManager>();
        ASSERT_NE(manager, nullptr);
        manager->SetStoreScreen(manager->storeScreen, tab);
        Frames(15);
        ASSERT_TRUE(manager->Top() == manager->storeScreen);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) driver->Frame(1.0 / 30.0);
    }
    // A finger's tap through the pointer queue; false when no such control is there to tap.
    bool Tap(const std::string& name) {
        Engine::UI::WidgetFilter filter;
        filter.name = name;
        if (!Engine::UI::WidgetQuery::Tap(filter)) return false;
        Frames(3);
        return true;
    }
    // Frames (with real time for the backend's worker) until nothing is on its way.
    void SettleStore() {
        RunUntil([&] { return !contents->Purchases()->Busy(); });
        Settle();
    }

    std::vector<std::string> CardIds(StoreTabs tab) const {
        std::vector<std::string> ids;
        for (auto* card : contents->Tab(tab)->StoreCards()) ids.push_back(card->Item().ItemId);
        return ids;
    }
    std::vector<std::string> GroupIds(const char* group) const {
        std::vector<std::string> ids;
        for (const auto& entry : economyManager->Store()->GetItemsInGroup(group)) ids.push_back(entry.ItemId());
        return ids;
    }
    long Count(const std::vector<std::string>& ops, const char* op) const {
        return std::count(ops.begin(), ops.end(), op);
    }
    std::vector<HeadlessUIMessageManager::Shown> Errors() const {
        std::vector<HeadlessUIMessageManager::Shown> errors;
        for (const auto& shown : messages->History())
            if (shown.Kind == HeadlessUIMessageManager::ShownKind::Error) errors.push_back(shown);
        return errors;
    }
    // The backend's own balances, asked afresh.
    int BackendCurrency(const std::string& code) {
        const auto answer = OperatorCall("/Server/GetUserInventory", {{"PlayFabId", playFabId}});
        return answer["data"]["VirtualCurrency"].value(code, -1);
    }

    Engine::HeadlessDisplay display;
    UI::MainSceneScreens screens;
    UI::Detail::StoreScreenContents* contents = nullptr;
    bool cancelPurchases = false;
    std::unique_ptr<CancellingPlatformStore> cancelling;
};

TEST_F(StoreScreensTest, EachTabShowsTheVisibleEntriesOfItsGroupWithTheirPrices) {
    StartStore(StoreTabs::Rubies, "tabs-device");
    ASSERT_FALSE(HasFatalFailure());
    for (StoreTabs tab :
         {StoreTabs::DailyDeal, StoreTabs::SpecialOffers, StoreTabs::Chests, StoreTabs::Rubies, StoreTabs::Gold}) {
        const char* group = UI::Detail::StoreScreenContents::GroupOf(tab);
        SCOPED_TRACE(group);
        EXPECT_FALSE(GroupIds(group).empty());
        EXPECT_EQ(CardIds(tab), GroupIds(group));
    }
    // Only the target tab's page shows.
    EXPECT_TRUE(contents->Tab(StoreTabs::Rubies)->Object().ActiveInHierarchy());
    EXPECT_FALSE(contents->Tab(StoreTabs::Chests)->Object().ActiveInHierarchy());
    ASSERT_TRUE(Tap("ButtonTabChests"));
    EXPECT_TRUE(contents->Tab(StoreTabs::Chests)->Object().ActiveInHierarchy());
    EXPECT_FALSE(contents->Tab(StoreTabs::Rubies)->Object().ActiveInHierarchy());

    // A real-money price is the platform store's; a virtual one the store's, with its currency.
    auto tag = [&](StoreTabs tab, const std::string& id) -> UI::Detail::PriceTag* {
        for (auto* card : contents->Tab(tab)->StoreCards())
            if (card->Item().ItemId == id) return card->priceTag;
        return nullptr;
    };
    ASSERT_NE(tag(StoreTabs::Rubies, "ru_0"), nullptr);
    EXPECT_EQ(tag(StoreTabs::Rubies, "ru_0")->realMoneyPriceText->GetText(), "$0.99");
    EXPECT_TRUE(tag(StoreTabs::Rubies, "ru_0")->RealMoneyPanel->ActiveSelf());
    ASSERT_NE(tag(StoreTabs::Gold, "go_0"), nullptr);
    EXPECT_EQ(tag(StoreTabs::Gold, "go_0")->Currency(), Economy::CurrencyType::ruby);
    EXPECT_EQ(tag(StoreTabs::Gold, "go_0")->Value(), 20);
    EXPECT_FALSE(tag(StoreTabs::Gold, "go_0")->RealMoneyPanel->ActiveSelf());

    // The map behind the opaque screen is not drawn while it stands, and is again once it leaves.
    Engine::GameObject* map = app->Scenes().LoadedScene(0).FindRoot("MapCanvas");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(Engine::UI::CanvasGroup::AlphaAt(*map), 0.0f);
    ASSERT_TRUE(Tap("HomeButton"));
    EXPECT_EQ(Engine::UI::CanvasGroup::AlphaAt(*map), 1.0f);
}

TEST_F(StoreScreensTest, PurchasesLeaveTheWalletAsTheBackendSays) {
    struct Case {
        const char* name;
        StoreTabs tab;
        const char* item;
        std::function<void(InGameData::FaultInjectingTransport&)> fault;
        long purchasesSent;
        int rubies, gold;   // the change the backend made
        bool rewardShown;   // the reward popup walks through the grant
        const char* error;  // the error popup's text (a key or the backend's message); null: none
    };
    const std::string refusal =
        R"({"code":400,"status":"BadRequest","error":"InsufficientFunds","errorCode":1059,"errorMessage":"Insufficient funds"})";
    const Case cases[] = {
        {"bought", StoreTabs::Gold, "go_0", nullptr, 1, -20, 500, true, nullptr},
        {"too little gold", StoreTabs::Chests, "chest_1_2", nullptr, 0, 0, 0, false, "store_notEnoughGold"},
        {"refused by the backend", StoreTabs::Gold, "go_0",
         [&](auto& f) {
             f.ReplyNext({true, 400, refusal, ""});
         },
         1, 0, 0, false, "Insufficient funds"},
        // The backend charged and granted; only the answer is lost. The reload shows it, once.
        {"answer lost", StoreTabs::Gold, "go_0", [](auto& f) { f.DropNext(1); }, 1, -20, 500, false, ""},
        {"request lost", StoreTabs::Gold, "go_0", [](auto& f) { f.FailNext(1); }, 1, 0, 0, false, ""},
    };
    int device = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewProcess();
        StartStore(c.tab, "purchase-device-" + std::to_string(++device));
        ASSERT_FALSE(HasFatalFailure());
        const int rubies = wallet->Ruby(), gold = wallet->Gold();
        const size_t opsBefore = faults->Operations().size();
        const size_t errorsBefore = Errors().size();

        ASSERT_TRUE(Tap(std::string("ButtonBuy_") + c.item));
        // A virtual-currency item asks first; nothing is sent before the confirmation.
        ASSERT_TRUE(UI::StorePopups::Instance()->productPopup->IsOpen());
        EXPECT_EQ(Count(OperationsSince(opsBefore), PurchaseOp), 0);
        if (c.fault) c.fault(*faults);
        ASSERT_TRUE(Tap("ButtonConfirmPurchase"));
        SettleStore();

        const auto ops = OperationsSince(opsBefore);
        EXPECT_EQ(Count(ops, PurchaseOp), c.purchasesSent);
        EXPECT_EQ(wallet->Ruby(), rubies + c.rubies);
        EXPECT_EQ(wallet->Gold(), gold + c.gold);
        EXPECT_EQ(BackendCurrency("RU"), wallet->Ruby()) << "the wallet shows the backend's rubies";
        EXPECT_EQ(BackendCurrency("GO"), wallet->Gold()) << "and its gold";
        EXPECT_EQ(UI::RewardPopup::Instance()->IsShowing(), c.rewardShown);
        const auto errors = Errors();
        if (c.error == nullptr) {
            EXPECT_EQ(errors.size(), errorsBefore);
        } else {
            ASSERT_EQ(errors.size(), errorsBefore + 1) << "one popup says what happened";
            if (*c.error != '\0') {
                EXPECT_EQ(errors.back().Text, c.error);
            }
        }
        // The card is as it was and can be bought again.
        EXPECT_FALSE(contents->Purchases()->Busy());
    }
}

TEST_F(StoreScreensTest, ASecondTapWhileAPurchaseIsOnItsWayBuysNothing) {
    StartStore(StoreTabs::Gold, "double-device");
    ASSERT_FALSE(HasFatalFailure());
    const int rubies = wallet->Ruby();
    size_t opsBefore = faults->Operations().size();
    faults->Hold();  // the first purchase waits at the transport
    ASSERT_TRUE(Tap("ButtonBuy_go_0"));
    ASSERT_TRUE(Tap("ButtonConfirmPurchase"));
    EXPECT_TRUE(contents->Purchases()->Busy());
    // Tapped again at once: no popup, no second purchase.
    Tap("ButtonBuy_go_0");
    EXPECT_FALSE(UI::StorePopups::Instance()->productPopup->IsOpen());
    faults->Release();
    SettleStore();
    EXPECT_EQ(Count(OperationsSince(opsBefore), PurchaseOp), 1);
    EXPECT_EQ(wallet->Ruby(), rubies - 20);
    EXPECT_EQ(BackendCurrency("RU"), rubies - 20);

    // The same for real money: the receipt's validation waits; the second tap pays nothing.
    ASSERT_TRUE(UI::RewardPopup::Instance()->IsShowing());
    ASSERT_TRUE(Tap("ButtonRewardNext"));
    Frames(10);
    ASSERT_TRUE(Tap("ButtonTabRubies"));
    opsBefore = faults->Operations().size();
    faults->Hold();
    ASSERT_TRUE(Tap("ButtonBuy_ru_0"));
    Frames(10);
    EXPECT_TRUE(contents->Purchases()->Busy());
    Tap("ButtonBuy_ru_0");
    faults->Release();
    SettleStore();
    EXPECT_EQ(Count(OperationsSince(opsBefore), ValidateOp), 1);
    EXPECT_EQ(wallet->Ruby(), rubies - 20 + 100);
    EXPECT_EQ(BackendCurrency("RU"), wallet->Ruby());
    EXPECT_TRUE(platformStore->UnfinishedPurchases().empty());
}

TEST_F(StoreScreensTest, RealMoneyThroughThePlatformStoreGrantsOnceOrNotAtAll) {
    struct Case {
        const char* name;
        bool cancel;
        int rubies;
        long validations;
        bool rewardShown;
    };
    const Case cases[] = {
        {"paid", false, 100, 1, true},
        {"cancelled by the platform store", true, 0, 0, false},
    };
    int device = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cancelPurchases = c.cancel;
        NewProcess();
        StartStore(StoreTabs::Rubies, "money-device-" + std::to_string(++device));
        ASSERT_FALSE(HasFatalFailure());
        const int rubies = wallet->Ruby();
        const size_t opsBefore = faults->Operations().size();
        const size_t errorsBefore = Errors().size();
        // No confirmation popup: the platform store's payment sheet is the confirmation.
        ASSERT_TRUE(Tap("ButtonBuy_ru_0"));
        EXPECT_FALSE(UI::StorePopups::Instance()->productPopup->IsOpen());
        SettleStore();
        EXPECT_EQ(Count(OperationsSince(opsBefore), ValidateOp), c.validations);
        EXPECT_EQ(wallet->Ruby(), rubies + c.rubies);
        EXPECT_EQ(BackendCurrency("RU"), wallet->Ruby());
        EXPECT_TRUE(platformStore->UnfinishedPurchases().empty()) << "nothing paid is left unsettled";
        EXPECT_EQ(UI::RewardPopup::Instance()->IsShowing(), c.rewardShown);
        if (c.cancel) {
            EXPECT_EQ(cancelling->Asked, 1);
            EXPECT_EQ(Errors().size(), errorsBefore + 1) << "the cancel is said";
        } else {
            EXPECT_EQ(Errors().size(), errorsBefore);
        }
    }
}

TEST_F(StoreScreensTest, ADailyDealBoughtTodayShowsDisabledAfterTheReload) {
    // The game clock on the backend's day, as a game running live has it.
    GameClockAt(GameTesting::BackendStart);
    StartStore(StoreTabs::DailyDeal, "deal-device");
    ASSERT_FALSE(HasFatalFailure());
    const auto deals = CardIds(StoreTabs::DailyDeal);
    ASSERT_FALSE(deals.empty());
    for (auto* card : contents->Tab(StoreTabs::DailyDeal)->StoreCards()) EXPECT_TRUE(card->isEnabled);
    const std::string bought = deals.front();
    ASSERT_TRUE(Tap("ButtonBuy_" + bought));
    ASSERT_TRUE(Tap("ButtonConfirmPurchase"));
    SettleStore();
    ASSERT_EQ(Owned(bought), 1);
    // The deals were made again from the reloaded inventory.
    ASSERT_EQ(CardIds(StoreTabs::DailyDeal), deals);
    for (auto* card : contents->Tab(StoreTabs::DailyDeal)->StoreCards())
        EXPECT_EQ(card->isEnabled, card->Item().ItemId != bought) << card->Item().ItemId;
}

}  // namespace
