// Economy content through the Admin API and what players read of it: catalogs, stores with
// their custom data, drop tables and currencies, and the checks every upload passes.
#include "tests/backend/economy/EconomyFixture.h"

namespace Backend::Testing {
namespace {

using nlohmann::json;

// The fixture's content is the starting point: catalog main with 10 items and MainStore with 9
// entries. The two helpers cut replies down to item ids in the order served, so tests can check
// places as well as counts.
class CatalogAdminTest : public EconomyFixture {
protected:
    // An empty version leaves the key out, which asks for the default catalog; that is how tests
    // see which version is the default.
    std::vector<std::string> CatalogIds(const std::string& version = "") {
        json body = json::object();
        if (!version.empty()) body["CatalogVersion"] = version;
        Reply r = Admin("/Admin/GetCatalogItems", body);
        EXPECT_TRUE(r.Ok()) << r.Body.dump();
        std::vector<std::string> ids;
        for (const json& item : r.Data()["Catalog"]) ids.push_back(item["ItemId"]);
        return ids;
    }
    std::vector<std::string> StoreIds() {
        Reply r = Admin("/Admin/GetStoreItems", {{"StoreId", "MainStore"}});
        EXPECT_TRUE(r.Ok()) << r.Body.dump();
        std::vector<std::string> ids;
        for (const json& entry : r.Data()["Store"]) ids.push_back(entry["ItemId"]);
        return ids;
    }
};

TEST_F(CatalogAdminTest, PlayersReadTheCatalogAndTheStoreAsUploaded) {
    Player p = LoginDevice("dev-a");
    Reply catalog = Call("/Client/GetCatalogItems", json::object(), p.Ticket);
    ASSERT_TRUE(catalog.Ok()) << catalog.Body.dump();
    const json& items = catalog.Data()["Catalog"];
    ASSERT_EQ(items.size(), 10u);
    // The whole object is compared, so a field too many or too few fails as well: flags that are
    // false and a count of 0 have to be written out.
    EXPECT_EQ(items[0], json({{"ItemId", "card_a"},
                              {"ItemClass", "DemonCard"},
                              {"CatalogVersion", "main"},
                              {"VirtualCurrencyPrices", {{"GO", 10}}},
                              {"Consumable", {{"UsageCount", 1}}},
                              {"IsStackable", true},
                              {"IsTradable", false},
                              {"IsLimitedEdition", false},
                              {"CanBecomeCharacter", false},
                              {"InitialLimitedEditionCount", 0}}));
    EXPECT_EQ(items[3]["ItemId"], "chest");
    // Both id lists become arrays because their elements are plain strings; nlohmann makes an
    // object only of pairs led by a string.
    EXPECT_EQ(items[3]["Bundle"], json({{"BundledItems", {"card_a", "bag_go"}}, {"BundledResultTables", {"pick"}}}));

    Reply store = Call("/Client/GetStoreItems", {{"StoreId", "MainStore"}}, p.Ticket);
    ASSERT_TRUE(store.Ok()) << store.Body.dump();
    EXPECT_EQ(store.Data()["StoreId"], "MainStore");
    EXPECT_EQ(store.Data()["CatalogVersion"], "main");
    EXPECT_EQ(store.Data()["Source"], "Admin");
    EXPECT_EQ(store.Data()["MarketingData"], json({{"DisplayName", "Store"}, {"Metadata", {{"tabs", {"Chests"}}}}}));
    const json& entries = store.Data()["Store"];
    ASSERT_EQ(entries.size(), 9u);
    // The store has its own price: 12 here against 10 in the catalog above.
    EXPECT_EQ(entries[0], json({{"ItemId", "card_a"},
                                {"VirtualCurrencyPrices", {{"GO", 12}}},
                                {"CustomData", {{"group", "DailyDeals"}}}}));
    EXPECT_EQ(entries[1]["CustomData"], json({{"group", "Chests"}, {"filter_level", {1, 2}}}));
    // Without custom data the key is absent, not null.
    EXPECT_FALSE(entries[2].contains("CustomData"));

    // A missing store, a missing parameter and a missing catalog each have an error of their own,
    // which clients can tell apart.
    EXPECT_EQ(Call("/Client/GetStoreItems", {{"StoreId", "Nowhere"}}, p.Ticket).Error(), "StoreNotFound");
    EXPECT_EQ(Call("/Client/GetStoreItems", json::object(), p.Ticket).Error(), "InvalidParams");
    EXPECT_EQ(Call("/Client/GetCatalogItems", {{"CatalogVersion", "v9"}}, p.Ticket).Error(), "CatalogNotConfigured");
}

// Derives from the plain backend fixture, so the economy content that CatalogAdminTest starts from
// is not there.
class EmptyTitleTest : public BackendFixture {};

TEST_F(EmptyTitleTest, ATitleWithoutContentHasNoCatalog) {
    Player p = LoginDevice("dev-a");
    Reply r = Call("/Client/GetCatalogItems", json::object(), p.Ticket);
    EXPECT_EQ(r.Error(), "CatalogNotConfigured");
    EXPECT_EQ(r.ErrorCode(), 1218);
    // The purchase reports the missing catalog and not a missing item.
    Reply bought = Call("/Client/PurchaseItem", {{"ItemId", "card_a"}, {"VirtualCurrency", "GO"}, {"Price", 10}}, p.Ticket);
    EXPECT_EQ(bought.Error(), "CatalogNotConfigured");
    // Reading the inventory needs no catalog: it succeeds and lists no currencies.
    Reply inventory = Call("/Client/GetUserInventory", json::object(), p.Ticket);
    ASSERT_TRUE(inventory.Ok()) << inventory.Body.dump();
    EXPECT_TRUE(inventory.Data()["VirtualCurrency"].empty());
}

TEST_F(CatalogAdminTest, SetReplacesAVersionUpdateMergesAndTheDefaultMovesOnlyWhenAsked) {
    // No version is named, so the default catalog main is changed: card_a is already in it and new
    // is not, which takes 10 items to 11.
    Expect(Admin("/Admin/UpdateCatalogItems",
                 {{"Catalog", {Item("card_a", {{"DisplayName", "renamed"}}, {{"GO", 11}}), Item("new", {}, {{"GO", 1}})}}}));
    std::vector<std::string> ids = CatalogIds();
    ASSERT_EQ(ids.size(), 11u);
    EXPECT_EQ(ids.front(), "card_a") << "an updated item keeps its place";
    EXPECT_EQ(ids.back(), "new") << "a new item goes last";

    Expect(Admin("/Admin/SetCatalogItems",
                 {{"CatalogVersion", "v2"}, {"SetAsDefaultCatalog", false}, {"Catalog", {Item("only", {}, {{"GO", 1}})}}}));
    EXPECT_EQ(CatalogIds("v2"), std::vector<std::string>{"only"});
    EXPECT_EQ(CatalogIds().size(), 11u) << "main stays the default";
    // With SetAsDefaultCatalog left out the upload takes over as default. Set also drops what v2
    // held before: only is gone and other is all that remains.
    Expect(Admin("/Admin/SetCatalogItems", {{"CatalogVersion", "v2"}, {"Catalog", {Item("other", {}, {{"GO", 1}})}}}));
    EXPECT_EQ(CatalogIds(), std::vector<std::string>{"other"}) << "v2 replaced and now the default";
}

TEST_F(CatalogAdminTest, UpdateStoreItemsMergesEntriesAndKeepsTheMarketingData) {
    // chest is already the second entry and card_b is new to the store, so 9 entries become 10.
    // The request carries no MarketingData, and the stored data has to survive that.
    Expect(Admin("/Admin/UpdateStoreItems",
                 {{"StoreId", "MainStore"},
                  {"Store", {{{"ItemId", "chest"}, {"VirtualCurrencyPrices", {{"GO", 25}}}}, {{"ItemId", "card_b"}}}}}));
    std::vector<std::string> ids = StoreIds();
    ASSERT_EQ(ids.size(), 10u);
    EXPECT_EQ(ids[1], "chest");
    EXPECT_EQ(ids.back(), "card_b");
    Reply store = Admin("/Admin/GetStoreItems", {{"StoreId", "MainStore"}});
    EXPECT_EQ(store.Data()["Store"][1]["VirtualCurrencyPrices"], json({{"GO", 25}}));
    EXPECT_EQ(store.Data()["MarketingData"]["DisplayName"], "Store");

    Player p = LoginDevice("dev-a");
    // 25 is the new store price, so the purchase shows that merged entries are what players pay,
    // not only what is listed.
    EXPECT_TRUE(Buy(p, "chest", "GO", 25).Ok());
    EXPECT_TRUE(Buy(p, "card_b", "GO", 10).Ok()) << "an entry without prices sells at the catalog price";
}

TEST_F(CatalogAdminTest, EveryUploadIsCheckedAsAWholeBeforeAnythingIsWritten) {
    // error defaults to the common answer, so just a case that expects something else has to name
    // it.
    struct Case {
        const char* what;
        const char* path;
        json body;
        const char* error = "InvalidParams";
    };
    json card = {{"ItemClass", "DemonCard"}};
    auto weight = [](const char* type, const char* item, json w) {
        return json{{"ResultItemType", type}, {"ResultItem", item}, {"Weight", std::move(w)}};
    };
    // Each body has one thing wrong. In the bundle loop, x holds y and y holds x, and both come in
    // the same upload, so neither is missing and only a search for cycles finds it. The table loop
    // sends inner alone: pick is already stored, so an upload has to be checked together with the
    // tables it joins. The item listed twice differs only in price, 1 against 2, and neither may
    // silently win.
    const Case cases[] = {
        {"an item listed twice", "/Admin/UpdateCatalogItems",
         {{"Catalog", {Item("x", card, {{"GO", 1}}), Item("x", card, {{"GO", 2}})}}}},
        {"a bundle of a missing item", "/Admin/UpdateCatalogItems",
         {{"Catalog", {Item("x", {{"Bundle", {{"BundledItems", {"ghost"}}}}}, {{"GO", 1}})}}}},
        {"a bundle that holds itself", "/Admin/UpdateCatalogItems",
         {{"Catalog", {Item("x", {{"Bundle", {{"BundledItems", {"y"}}}}}, {{"GO", 1}}),
                       Item("y", {{"Bundle", {{"BundledItems", {"x"}}}}}, {{"GO", 1}})}}}},
        {"a bundle granting real money", "/Admin/UpdateCatalogItems",
         {{"Catalog", {Item("x", {{"Bundle", {{"BundledVirtualCurrencies", {{"RM", 1}}}}}}, {{"GO", 1}})}}}},
        {"a price code that is no code", "/Admin/UpdateCatalogItems", {{"Catalog", {Item("x", card, {{"gold", 1}})}}}},
        {"a negative price", "/Admin/UpdateCatalogItems", {{"Catalog", {Item("x", card, {{"GO", -1}})}}}},
        {"a flag of the wrong type", "/Admin/UpdateCatalogItems",
         {{"Catalog", {Item("x", {{"IsStackable", "yes"}}, {{"GO", 1}})}}}},
        {"an item without an id", "/Admin/UpdateCatalogItems", {{"Catalog", {{{"ItemClass", "DemonCard"}}}}}},
        {"a store entry outside the catalog", "/Admin/SetStoreItems",
         {{"StoreId", "MainStore"}, {"Store", {{{"ItemId", "ghost"}}}}}},
        {"a store entry listed twice", "/Admin/SetStoreItems",
         {{"StoreId", "MainStore"}, {"Store", {{{"ItemId", "chest"}}, {{"ItemId", "chest"}}}}}},
        {"a store without an id", "/Admin/SetStoreItems", {{"Store", {{{"ItemId", "chest"}}}}}},
        {"a store of a missing catalog", "/Admin/SetStoreItems",
         {{"StoreId", "MainStore"}, {"CatalogVersion", "v9"}, {"Store", {{{"ItemId", "chest"}}}}},
         "CatalogNotConfigured"},
        {"a table drawing a missing item", "/Admin/UpdateRandomResultTables",
         {{"Tables", {{{"TableId", "pick"}, {"Nodes", {weight("ItemId", "ghost", 1)}}}}}}},
        {"a table drawing a missing table", "/Admin/UpdateRandomResultTables",
         {{"Tables", {{{"TableId", "pick"}, {"Nodes", {weight("TableId", "ghost", 1)}}}}}}},
        {"tables drawing from each other", "/Admin/UpdateRandomResultTables",
         {{"Tables", {{{"TableId", "inner"}, {"Nodes", {weight("TableId", "pick", 1)}}}}}}},
        {"a weight of zero", "/Admin/UpdateRandomResultTables",
         {{"Tables", {{{"TableId", "pick"}, {"Nodes", {weight("ItemId", "card_a", 0)}}}}}}},
        {"an unknown node type", "/Admin/UpdateRandomResultTables",
         {{"Tables", {{{"TableId", "pick"}, {"Nodes", {weight("Currency", "GO", 1)}}}}}}},
        {"a table without nodes", "/Admin/UpdateRandomResultTables", {{"Tables", {{{"TableId", "pick"}, {"Nodes", json::array()}}}}}},
        {"a currency code of three letters", "/Admin/AddVirtualCurrencyTypes",
         {{"VirtualCurrencies", {{{"CurrencyCode", "GOL"}}}}}},
        {"real money with a deposit", "/Admin/AddVirtualCurrencyTypes",
         {{"VirtualCurrencies", {{{"CurrencyCode", "RM"}, {"InitialDeposit", 5}}}}}},
        {"a negative deposit", "/Admin/AddVirtualCurrencyTypes",
         {{"VirtualCurrencies", {{{"CurrencyCode", "ZZ"}, {"InitialDeposit", -5}}}}}},
        {"no currencies at all", "/Admin/AddVirtualCurrencyTypes", {{"VirtualCurrencies", json::array()}}},
    };
    // Taken after the fixture's uploads and before the bad ones, as what the content must still
    // look like at the end. All four kinds are covered, because the cases try to write to each of
    // them.
    Reply catalogBefore = Admin("/Admin/GetCatalogItems", json::object());
    Reply storeBefore = Admin("/Admin/GetStoreItems", {{"StoreId", "MainStore"}});
    Reply tablesBefore = Admin("/Admin/GetRandomResultTables", json::object());
    Reply currenciesBefore = Admin("/Admin/ListVirtualCurrencyTypes", json::object());
    for (const Case& c : cases) {
        Reply r = Admin(c.path, c.body);
        EXPECT_EQ(r.Error(), c.error) << c.what << ": " << r.Body.dump();
    }
    // Whole replies are compared, which also catches a half-done write: in the item listed twice,
    // the first entry is valid by itself and would show up if items were written one by one.
    EXPECT_EQ(Admin("/Admin/GetCatalogItems", json::object()).Body, catalogBefore.Body);
    EXPECT_EQ(Admin("/Admin/GetStoreItems", {{"StoreId", "MainStore"}}).Body, storeBefore.Body);
    EXPECT_EQ(Admin("/Admin/GetRandomResultTables", json::object()).Body, tablesBefore.Body);
    EXPECT_EQ(Admin("/Admin/ListVirtualCurrencyTypes", json::object()).Body, currenciesBefore.Body);
}

TEST_F(CatalogAdminTest, DropTablesAndCurrenciesReadBackAndCurrenciesCanBeRemoved) {
    // Tables come back as an object keyed by id, and an unknown id is skipped: ghost gives neither
    // an entry nor an error.
    Reply tables = Admin("/Server/GetRandomResultTables", {{"TableIDs", {"inner", "ghost"}}});
    ASSERT_TRUE(tables.Ok()) << tables.Body.dump();
    EXPECT_EQ(tables.Data()["Tables"],
              json({{"inner",
                     {{"TableId", "inner"},
                      {"CatalogVersion", "main"},
                      {"Nodes", {{{"ResultItemType", "ItemId"}, {"ResultItem", "card_b"}, {"Weight", 1}}}}}}}));
    // With no ids named both tables are returned, pick as well as inner.
    EXPECT_EQ(Admin("/Admin/GetRandomResultTables", json::object()).Data()["Tables"].size(), 2u);

    Reply listed = Admin("/Admin/ListVirtualCurrencyTypes", json::object());
    ASSERT_TRUE(listed.Ok());
    ASSERT_EQ(listed.Data()["VirtualCurrencies"].size(), 5u);
    EXPECT_EQ(listed.Data()["VirtualCurrencies"][2],
              json({{"CurrencyCode", "MA"}, {"InitialDeposit", 10}, {"RechargeRate", 9600}, {"RechargeMax", 1000}}));

    Player p = LoginDevice("dev-a");
    // The player holds 1 CO before the removal, so its absence afterwards cannot come from an
    // empty balance.
    ASSERT_EQ(Balance(p, "CO"), 1);
    // QQ is not a known currency and does not stop CO from being removed: 5 become 4.
    Expect(Admin("/Admin/RemoveVirtualCurrencyTypes", {{"VirtualCurrencies", {{{"CurrencyCode", "CO"}}, {{"CurrencyCode", "QQ"}}}}}));
    EXPECT_EQ(Admin("/Admin/ListVirtualCurrencyTypes", json::object()).Data()["VirtualCurrencies"].size(), 4u);
    EXPECT_FALSE(Inventory(p)["VirtualCurrency"].contains("CO"));
    EXPECT_EQ(Buy(p, "reward", "CO", 1).Error(), "InvalidVirtualCurrency");
}

TEST_F(CatalogAdminTest, PlayersCannotWriteContent) {
    Player p = LoginDevice("dev-a");
    // A player's ticket opens neither the /Admin nor the /Server paths tried here, and a read such
    // as GetUserInventory is closed like the writes. The bodies are empty, so NotAuthenticated
    // instead of InvalidParams shows that the caller is checked before the content.
    for (const char* path : {"/Admin/SetCatalogItems", "/Admin/SetStoreItems", "/Admin/AddVirtualCurrencyTypes",
                             "/Server/AddUserVirtualCurrency", "/Server/GetUserInventory"}) {
        Reply r = Call(path, json::object(), p.Ticket);
        EXPECT_FALSE(r.Ok()) << path;
        EXPECT_EQ(r.Error(), "NotAuthenticated") << path;
    }
}

}  // namespace
}  // namespace Backend::Testing
