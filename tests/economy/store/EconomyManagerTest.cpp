// The economy manager in the game scene against the real backend (embedded, on a fresh SQLite
// file with the shipped content): the store load, purchases and their results, the backend's
// refusals, and real-money purchases through the development store.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "accounts/localization/LocalizationReference.h"
#include "tests/economy/store/StoreScene.h"

namespace Economy {
namespace {

using InGameData::HeadlessUIMessageManager;
using Testing::StoreScene;

// Each test acts through the economy manager and then compares several records of the same event:
// the requests the transport saw, the wallet after its reload, the purchases that were announced
// and the messages put on screen. The scene, the player and the helpers that drive them come from
// StoreScene; only small counting helpers are added here.
class EconomyManagerTest : public StoreScene {
protected:
    // Operations are recorded with the prefix "Client/", so the callers pass the bare name. The
    // match is exact.
    size_t Count(const std::vector<std::string>& ops, const std::string& op) const {
        return static_cast<size_t>(std::count(ops.begin(), ops.end(), "Client/" + op));
    }

    std::vector<std::string> Ids(const std::vector<StoreItemObject>& items) const {
        std::vector<std::string> ids;
        for (const StoreItemObject& item : items) ids.push_back(item.ItemId);
        return ids;
    }

    // Counts the history, which also keeps messages that have been hidden since. Whether one is on
    // screen now is what IsMessageShown tells.
    size_t Shown(HeadlessUIMessageManager::ShownKind kind) const {
        const auto& history = messages->History();
        return static_cast<size_t>(std::count_if(history.begin(), history.end(), [&](const auto& s) { return s.Kind == kind; }));
    }

};

TEST_F(EconomyManagerTest, TheStoreLoadsOnceAfterTheInventoryWithItsGroups) {
    Start();
    EXPECT_EQ(storeLoads, 1);
    const std::vector<std::string> ops = faults->Operations();
    // Gives the position of the first occurrence, so later inventory reloads do not affect the
    // order check.
    const auto at = [&](const char* op) { return std::find(ops.begin(), ops.end(), std::string("Client/") + op) - ops.begin(); };
    EXPECT_LT(at("GetUserInventory"), at("GetCatalogItems"));
    EXPECT_LT(at("GetCatalogItems"), at("GetStoreItems"));

    // Store() is a null pointer until the load has succeeded, so it may be dereferenced only after
    // Start().
    UmbrakStore& store = *economyManager->Store();
    EXPECT_EQ(store.Store().StoreId(), "MainStore");
    EXPECT_EQ(store.GetItemsInGroup(StoreSettings::CHEST_GROUP_ID).size(), 6u);
    const auto& daily = store.GetItemsInGroup(StoreSettings::DAILYCHEST_GROUP_ID);
    // Stops the test before daily[0] is read from an empty group.
    ASSERT_EQ(daily.size(), 1u) << "a level-0 player sees the first daily chest only";
    EXPECT_EQ(daily[0].ItemId(), "dailychest_0_0");
    ASSERT_TRUE(daily[0].catalogItem) << "store entries carry their catalog item";
    EXPECT_EQ(daily[0].catalogItem->ItemClass, "DailyChest");
    EXPECT_EQ(store.GetItemsInGroup(StoreSettings::DAILY_GROUP_ID).size(), 2u) << "one card and one pack a day";

    EXPECT_TRUE(store.GetItemsInGroup("NoSuchGroup").empty());
    // Asking for the unknown group just before has registered its name, so it is listed now
    // although it holds nothing.
    const std::vector<std::string> groups = store.GetGroups();
    EXPECT_NE(std::find(groups.begin(), groups.end(), "NoSuchGroup"), groups.end());

    // GetItem answers for three situations: in the store, only in the catalog, or in neither. This
    // item has a catalog entry but is not on sale, so only catalogItem is set. An unknown id gives
    // an object with both parts empty, so callers must check a part before using it.
    const StoreCatalogItem catalogOnly = store.GetItem("go_0_50");
    EXPECT_FALSE(catalogOnly.storeItem);
    ASSERT_TRUE(catalogOnly.catalogItem);
    EXPECT_EQ(catalogOnly.catalogItem->ItemClass, "Resource");
    const StoreCatalogItem unknown = store.GetItem("nothing");
    EXPECT_FALSE(unknown.storeItem);
    EXPECT_FALSE(unknown.catalogItem);

    driver->RunFor(30.0);
    EXPECT_EQ(storeLoads, 1) << "the store is not reloaded";
}

TEST_F(EconomyManagerTest, AFailedStoreLoadIsLoggedAndNotRetried) {
    // The catalog request is the next one after the first inventory answer.
    wallet->OnPlayerInventoryUpdated.Add([this] {
        // Arming the fault inside the inventory event places it between that answer and the
        // catalog request. Earlier it would hit the login or the inventory, and without the check
        // on the count every later update would arm it again.
        if (inventoryUpdates == 1) faults->FailNext(1);
    });
    // In the other tests Start() returns with the store loaded, which cannot happen here. The
    // steps are therefore run one by one, and the wait ends at the logged error.
    LogIn();
    reader->ReadStartingDate();
    reader->ReadMetaData();
    reader->ReadPlayerGameData();
    RunUntil([&] { return log.CountContaining(EconomyManager::StoreLoadErrorPrefix) > 0; });
    EXPECT_EQ(log.CountContaining(EconomyManager::StoreLoadErrorPrefix), 1u);
    // Marks the place in the operation list, so that the catalog request that failed is not
    // counted as a retry below.
    const size_t opsBefore = faults->Operations().size();
    driver->RunFor(60.0);
    EXPECT_EQ(economyManager->Store(), nullptr);
    EXPECT_EQ(storeLoads, 0);
    EXPECT_EQ(Count(OperationsSince(opsBefore), "GetCatalogItems"), 0u);
}

TEST_F(EconomyManagerTest, APurchaseDebitsGrantsReloadsTheWalletAndAnnouncesWhatItGranted) {
    Start();
    const size_t opsBefore = faults->Operations().size();
    Answer answer = Purchase("bundle_goldrush", StoreSettings::RUBY_CURRENCYID);
    ASSERT_TRUE(answer.ok) << answer.error;

    const std::vector<std::string> ops = OperationsSince(opsBefore);
    // Makes sure both entries exist before they are indexed.
    ASSERT_GE(ops.size(), 2u);
    EXPECT_EQ(ops[0], "Client/PurchaseItem");
    EXPECT_EQ(ops[1], "Client/GetUserInventory") << "every purchase is followed by a reload";
    // The player starts with 100 rubies and the bundle costs 80.
    EXPECT_EQ(wallet->Ruby(), 20);
    EXPECT_EQ(wallet->Gold(), 350 + 4000 + 150) << "the bundle's gold and its chest's gold";
    EXPECT_TRUE(wallet->PlayerHasItem("bundle_goldrush"));

    ASSERT_EQ(purchases.size(), 1u);
    const PurchaseResults& results = purchases[0];
    // Set for a purchase paid in game currency. After a real-money purchase this field is empty,
    // so a listener has to check it first.
    ASSERT_TRUE(results.result);
    EXPECT_EQ(results.parentItem.ItemId, "bundle_goldrush");
    EXPECT_EQ(results.parentItem.ItemClass, StoreItemClass::customBundle);
    // The bundle's chest, its gold, the chest's gold, and the cards the chest's drop table drew.
    std::vector<std::string> others;
    // The cards are drawn at random, so they cannot be compared with a fixed list. They are summed
    // per demon, since one demon may turn up in several entries, and checked against the wallet.
    std::map<int, int> cardsShown;
    for (const StoreItemObject& item : results.bundledContents) {
        if (item.ItemClass == StoreItemClass::demonCard) {
            ASSERT_NE(item.ItemDemonCard, nullptr) << item.ItemId;
            cardsShown[item.ItemDemonCard->DemonId()] += item.Quantity;
        } else {
            others.push_back(item.ItemId);
        }
    }
    // Sorted because the order of the contents is not part of what is tested.
    std::sort(others.begin(), others.end());
    EXPECT_EQ(others, (std::vector<std::string>{"chest_1_1", "go_0_150", "go_2_4000"}));
    // Adds up every card the player holds, not just the new ones. The comparison works because
    // this player had no cards before the purchase.
    std::map<int, int> cardsHeld;
    for (const DemonCollectible& collectible : wallet->DemonCollectibles())
        cardsHeld[collectible.DemonId()] += collectible.DemonCards();
    EXPECT_EQ(cardsShown, cardsHeld) << "every card granted is shown with its quantity";

    EXPECT_EQ(Shown(HeadlessUIMessageManager::ShownKind::Message), 1u);
    // The count checked just before is 1, so the first entry of the history is the waiting
    // message.
    EXPECT_EQ(messages->History()[0].Text, Localization::LocalizationReference::GetString(EconomyManager::PurchaseWaitKey));
    EXPECT_FALSE(messages->IsMessageShown()) << "the reload hides the waiting message";
}

TEST_F(EconomyManagerTest, DemonCardsAreGrantedWithTheirDemonAndTheUsesAdded) {
    Start();
    ASSERT_TRUE(Purchase("demonpack_7", StoreSettings::RUBY_CURRENCYID).ok);
    ASSERT_EQ(purchases.size(), 1u);
    const PurchaseResults& pack = purchases[0];
    EXPECT_EQ(pack.parentItem.ItemClass, StoreItemClass::demonPack);
    EXPECT_EQ(pack.parentItem.Quantity, 6);
    ASSERT_NE(pack.parentItem.ItemDemonCard, nullptr);
    EXPECT_EQ(pack.parentItem.ItemDemonCard->DemonId(), 7);
    EXPECT_EQ(pack.parentItem.ItemRarity, Gameplay::Rarity::Rare);
    // The six cards may arrive as one entry or as several, so the quantities are added up and the
    // number of entries is left open.
    int cards = 0;
    for (const StoreItemObject& item : pack.bundledContents) {
        EXPECT_EQ(item.ItemId, "demoncard_7");
        ASSERT_NE(item.ItemDemonCard, nullptr);
        EXPECT_EQ(item.ItemDemonCard->DemonId(), 7);
        cards += item.Quantity;
    }
    EXPECT_EQ(cards, 6);
    EXPECT_EQ(wallet->DemonCardAmount(7), 6);
}

TEST_F(EconomyManagerTest, AGrantListsCardsResourcesAndChestsOnly) {
    Start();
    InGameData::PurchaseItemResult result;
    // Builds only the fields the conversion is tested on. Without a number of uses
    // UsesIncrementedBy stays empty, which differs from zero.
    const auto instance = [](const char* id, const char* itemClass, std::optional<int32_t> uses = std::nullopt) {
        InGameData::ItemInstance item;
        item.ItemId = id;
        item.ItemClass = itemClass;
        item.UsesIncrementedBy = uses;
        return item;
    };
    // The first item becomes the parent and the rest become contents. Of the three others the
    // trophy road item is dropped, as its class is not one to show, so four items give one parent
    // and two contents, in their original order.
    result.Items = {instance("bundle_newcomer", "CustomBundle"), instance("demoncard_1", "DemonCard", 2),
                    instance("trophyroad_1", "TrophyRoad"), instance("demoncard_4", "DemonCard", 3)};
    // Converts a result made by hand, so nothing is bought and the wallet is not involved.
    const PurchaseResults results = economyManager->PurchaseItemResultToResult(result);
    EXPECT_EQ(results.parentItem.ItemId, "bundle_newcomer");
    ASSERT_EQ(results.bundledContents.size(), 2u);
    EXPECT_EQ(results.bundledContents[0].ItemId, "demoncard_1");
    EXPECT_EQ(results.bundledContents[0].Quantity, 2);
    EXPECT_EQ(results.bundledContents[1].ItemId, "demoncard_4");
    EXPECT_EQ(results.bundledContents[1].Quantity, 3);
}

TEST_F(EconomyManagerTest, RefusedPurchasesReportTheBackendsErrorAndChangeNothing) {
    Start();
    // The game's copy of the store says 400 gold for a chest the backend sells for 500.
    std::vector<StoreCatalogItem> items = economyManager->Store()->Store().GetItems();
    for (StoreCatalogItem& item : items)
        if (item.ItemId() == "chest_1_0") item.storeItem->VirtualCurrencyPrices["GO"] = 300;
    const PlayFabStore& loaded = economyManager->Store()->Store();
    // Shares the client, the store id and the catalog with the loaded store; only the item list is
    // its own.
    auto stale = std::make_shared<PlayFabStore>(*client, loaded.StoreId(), items, loaded.GetCatalog());

    struct Case {
        const char* name;
        const char* itemId;
        const char* currency;
        bool staleStore;
        const char* errorName;
    };
    // All three requests do reach the backend, and each is turned down for a different reason. The
    // error name tells the reasons apart.
    const Case cases[] = {
        {"a price the backend no longer asks", "chest_1_0", "GO", true, "WrongPrice"},
        {"more rubies than the player has", "chest_2_2", "RU", false, "InsufficientFunds"},
        {"a currency the entry is not sold for", "chest_2_2", "GO", false, "WrongVirtualCurrency"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The replaced store is not put back, so the later rows run on it too. They buy chest_2_2,
        // whose entry was left unchanged.
        if (c.staleStore) economyManager->SetStore(stale);
        std::optional<InGameData::BackendError> error;
        economyManager->PurchaseItem(c.itemId, c.currency, nullptr, [&](const InGameData::BackendError& e) { error = e; });
        // The refusal arrives with the backend's answer, so the queue has to be pumped before the
        // error can be read.
        Pump([&] { return error.has_value(); });
        EXPECT_EQ(error->ErrorName, c.errorName) << error->ErrorMessage;
        EXPECT_FALSE(error->ErrorMessage.empty());
        ASSERT_FALSE(messages->History().empty());
        const auto& last = messages->History().back();
        EXPECT_EQ(last.Kind, HeadlessUIMessageManager::ShownKind::Error);
        EXPECT_EQ(last.Text, error->ErrorMessage);
        EXPECT_FALSE(last.IsKey) << "the backend's text is shown as it is, not looked up as a key";
        EXPECT_FALSE(messages->IsMessageShown());
    }
    // Three refusals have announced nothing, and both balances are still those the player started
    // with.
    EXPECT_TRUE(purchases.empty());
    EXPECT_EQ(wallet->Gold(), 350);
    EXPECT_EQ(wallet->Ruby(), 100);
}

TEST_F(EconomyManagerTest, AnItemAbsentFromTheStoreFailsAtOnceWithoutABackendCall) {
    Start();
    const size_t opsBefore = faults->Operations().size();
    // Both items fail in the same way and differ in one point: the first attempt puts up the
    // waiting message and takes it down again, the second never shows it.
    struct Case {
        const char* itemId;
        bool waitingMessage;
    };
    for (const Case& c : {Case{"go_0_50", true}, Case{"airplane_prize_1", false}}) {
        SCOPED_TRACE(c.itemId);
        // The history keeps the messages of the previous round, so only the difference belongs to
        // this item.
        const size_t messagesBefore = Shown(HeadlessUIMessageManager::ShownKind::Message);
        std::optional<InGameData::BackendError> error;
        economyManager->PurchaseItem(c.itemId, "GO", nullptr, [&](const InGameData::BackendError& e) { error = e; });
        // There is no Pump before this line, so the callback must have run before PurchaseItem
        // returned. A caller has to be ready for its error handler to run that early.
        ASSERT_TRUE(error) << "answered inside the call";
        EXPECT_EQ(error->ErrorMessage, PlayFabStore::ItemDoesNotExist);
        EXPECT_EQ(Shown(HeadlessUIMessageManager::ShownKind::Message) - messagesBefore, c.waitingMessage ? 1u : 0u);
        EXPECT_FALSE(messages->IsMessageShown()) << "no waiting message is left on screen";
    }
    // Covers both items: no request of any kind went out, not even a wallet reload.
    EXPECT_TRUE(OperationsSince(opsBefore).empty());
}

TEST_F(EconomyManagerTest, ARealMoneyPurchaseIsValidatedByTheBackendAndGranted) {
    Start();
    ASSERT_TRUE(economyManager->GetRMProductData("ru_0"));
    EXPECT_EQ(economyManager->GetRMProductData("ru_0")->LocalizedPrice, "$0.99");
    EXPECT_FALSE(economyManager->GetRMProductData("ru_2")) << "not configured";

    RealMoneyAnswer answer = BuyForRealMoney("ru_0");
    EXPECT_EQ(answer.success, "ru_0") << answer.error;
    // The player had 100 rubies and ru_0 adds 100.
    EXPECT_EQ(wallet->Ruby(), 200) << "the backend granted the rubies";
    EXPECT_TRUE(wallet->PlayerHasItem("ru_0"));
    ASSERT_EQ(purchases.size(), 1u);
    // No PurchaseItemResult exists for a real-money purchase, so the field stays empty and the
    // contents are built from the product itself.
    EXPECT_FALSE(purchases[0].result);
    EXPECT_EQ(purchases[0].parentItem.ItemId, "ru_0");
    EXPECT_EQ(Ids(purchases[0].bundledContents), std::vector<std::string>{"ru_0"}) << "a resource shows itself";
    EXPECT_EQ(purchases[0].bundledContents[0].Quantity, 100);
    EXPECT_TRUE(platformStore->UnfinishedPurchases().empty()) << "a granted purchase is finished";

    struct Case {
        const char* name;
        const char* itemId;
        const char* error;
    };
    // The two rows stop at different stages. The first is refused by the platform store, so
    // nothing was paid. The second is paid there and then refused by the backend, which leaves a
    // purchase open.
    const Case failures[] = {
        {"the platform store does not sell it", "ru_2", "IAP Error: unknown product ru_2"},
        {"the backend finds no real-money item for the receipt", "go_0", "IAP Error: NoMatchingCatalogItemForReceipt"},
    };
    for (const Case& c : failures) {
        SCOPED_TRACE(c.name);
        RealMoneyAnswer failed = BuyForRealMoney(c.itemId);
        EXPECT_TRUE(failed.success.empty());
        EXPECT_EQ(failed.error, c.error);
        const auto& last = messages->History().back();
        EXPECT_EQ(last.Kind, HeadlessUIMessageManager::ShownKind::Error);
        // The prefix "IAP Error: " is 11 characters long and goes to the caller only. The message
        // on screen carries the rest, such as "unknown product ru_2".
        EXPECT_EQ(last.Text, "An error occured.\nError message: " + std::string(c.error).substr(11));
        EXPECT_FALSE(last.IsKey);
    }
    // Still the one purchase from the successful part, and the rubies have not moved either.
    EXPECT_EQ(purchases.size(), 1u);
    EXPECT_EQ(wallet->Ruby(), 200);
    const auto unfinished = platformStore->UnfinishedPurchases();
    // One entry and not two: ru_2 never became a purchase, ru_0 was finished when it was granted,
    // and go_0 alone is still waiting.
    ASSERT_EQ(unfinished.size(), 1u) << "a product the backend does not sell yet is kept for a later try";
    EXPECT_EQ(unfinished[0].ProductId, "go_0");
}

}  // namespace
}  // namespace Economy
