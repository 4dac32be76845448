// EconomyFixture: the backend fixture with a small economy uploaded through the Admin API, and
// helpers to buy, read inventories and call the currency functions.
//
// The content covers each grant rule once: a stackable card, a bag of gold that expires, a
// chest with a nested drop table, a pack of three cards, a bundle that holds a bundle, a free
// item, a real-money item and an item priced in a currency nobody defined.
#pragma once

#include <string>

#include "tests/backend/BackendFixture.h"

namespace Backend::Testing {

// Tests build on the numbers uploaded here: deposits, prices and the contents of bundles. A change
// to one of them can alter expected balances and item counts in the tests derived from this
// fixture.
class EconomyFixture : public BackendFixture {
protected:
    void SetUp() override {
        BackendFixture::SetUp();
        // A skip or fatal failure in the base SetUp ends only that function and control comes back
        // here. Without this check the upload would run against a backend that may not be there.
        if (IsSkipped() || HasFatalFailure()) return;
        UploadEconomy();
    }

    // Currencies come first and the store last, because its entries name catalog items. The chest
    // already names the table "pick", which follows in the call after the catalog.
    void UploadEconomy() {
        using nlohmann::json;
        // The deposits are what a new player starts with. RM has none, and XX, the price of the
        // item "odd", is left out of the list on purpose.
        Expect(Admin("/Admin/AddVirtualCurrencyTypes",
                     {{"VirtualCurrencies",
                       {{{"CurrencyCode", "GO"}, {"DisplayName", "Gold"}, {"InitialDeposit", 100}},
                        {{"CurrencyCode", "RU"}, {"InitialDeposit", 5}},
                        {{"CurrencyCode", "MA"}, {"InitialDeposit", 10}, {"RechargeRate", 9600}, {"RechargeMax", 1000}},
                        {{"CurrencyCode", "CO"}, {"InitialDeposit", 1}},
                        {{"CurrencyCode", "RM"}}}}}));
        json card = {{"ItemClass", "DemonCard"}, {"IsStackable", true}, {"Consumable", {{"UsageCount", 1}}}};
        // The bundles nest: reward holds chest, and chest holds card_a, bag_go and one roll of the
        // table "pick". Buying the reward for 1 CO therefore tests grants several levels deep.
        json catalog = json::array({
            Item("card_a", card, {{"GO", 10}}),
            Item("card_b", card, {{"GO", 10}}),
            Item("bag_go", {{"ItemClass", "Resource"}, {"Consumable", {{"UsagePeriod", 60}}},
                            {"Bundle", {{"BundledVirtualCurrencies", {{"GO", 50}}}}}},
                 {{"RU", 1}}),
            Item("chest", {{"ItemClass", "Chest"},
                           {"Bundle", {{"BundledItems", {"card_a", "bag_go"}}, {"BundledResultTables", {"pick"}}}}},
                 {{"GO", 30}}),
            Item("pack", {{"ItemClass", "DemonPack"}, {"Bundle", {{"BundledItems", {"card_a", "card_a", "card_a"}}}}},
                 {{"RU", 2}}),
            Item("reward", {{"ItemClass", "TrophyRoad"}, {"Bundle", {{"BundledItems", {"chest"}}}}}, {{"CO", 1}}),
            Item("free", {{"ItemClass", "CustomBundle"}, {"Bundle", {{"BundledItems", {"card_b"}}}}}, {{"GO", 0}}),
            Item("gems", {{"ItemClass", "Resource"}, {"Bundle", {{"BundledVirtualCurrencies", {{"RU", 100}}}}}},
                 {{"RM", 99}}),
            Item("token", {{"ItemClass", "CustomBundle"}}, {{"GO", 10}}),
            Item("odd", {{"ItemClass", "CustomBundle"}}, {{"XX", 1}}),
        });
        Expect(Admin("/Admin/SetCatalogItems", {{"CatalogVersion", "main"}, {"Catalog", catalog}}));
        // Both nodes of "pick" have weight 1, so about half of the rolls give card_a directly. The
        // other half go on to "inner", whose single node gives card_b.
        Expect(Admin("/Admin/UpdateRandomResultTables",
                     {{"CatalogVersion", "main"},
                      {"Tables",
                       {{{"TableId", "pick"},
                         {"Nodes",
                          {{{"ResultItemType", "ItemId"}, {"ResultItem", "card_a"}, {"Weight", 1}},
                           {{"ResultItemType", "TableId"}, {"ResultItem", "inner"}, {"Weight", 1}}}}},
                        {{"TableId", "inner"},
                         {"Nodes", {{{"ResultItemType", "ItemId"}, {"ResultItem", "card_b"}, {"Weight", 1}}}}}}}}));
        // card_a costs 12 GO here and 10 GO in the catalog, so a test can tell which price was
        // used. The other entries give no price of their own, and card_b is not listed at all.
        json store = json::array({
            {{"ItemId", "card_a"}, {"VirtualCurrencyPrices", {{"GO", 12}}}, {"CustomData", {{"group", "DailyDeals"}}}},
            {{"ItemId", "chest"}, {"CustomData", {{"group", "Chests"}, {"filter_level", {1, 2}}}}},
            {{"ItemId", "pack"}},
            {{"ItemId", "bag_go"}},
            {{"ItemId", "reward"}},
            {{"ItemId", "free"}},
            {{"ItemId", "gems"}},
            {{"ItemId", "token"}},
            {{"ItemId", "odd"}},
        });
        Expect(Admin("/Admin/SetStoreItems",
                     {{"StoreId", "MainStore"},
                      {"Store", store},
                      {"MarketingData", {{"DisplayName", "Store"}, {"Metadata", {{"tabs", {"Chests"}}}}}}}));
    }

    // The fields are taken by value, so the card template that two items share stays unchanged
    // when the id and the prices are written in.
    static nlohmann::json Item(const std::string& id, nlohmann::json fields, nlohmann::json prices) {
        fields["ItemId"] = id;
        fields["VirtualCurrencyPrices"] = std::move(prices);
        return fields;
    }

    // A fatal assertion returns only from this function. After a failed upload UploadEconomy still
    // goes on with the next one, and the test is marked as failed.
    static void Expect(const Reply& reply) { ASSERT_TRUE(reply.Ok()) << reply.Body.dump(); }

    // The price is what the client claims to pay, which lets a test send a wrong one. An empty
    // storeId leaves StoreId out of the request altogether instead of sending an empty name.
    Reply Buy(const Player& player, const std::string& itemId, const std::string& currency, int price,
              const std::string& storeId = "MainStore") {
        nlohmann::json body = {{"ItemId", itemId}, {"VirtualCurrency", currency}, {"Price", price}};
        if (!storeId.empty()) body["StoreId"] = storeId;
        return Call("/Client/PurchaseItem", body, player.Ticket);
    }

    nlohmann::json Inventory(const Player& player) {
        Reply r = Call("/Client/GetUserInventory", nlohmann::json::object(), player.Ticket);
        EXPECT_TRUE(r.Ok()) << r.Body.dump();
        return r.Ok() ? r.Data() : nlohmann::json::object();
    }

    int64_t Balance(const Player& player, const std::string& code) {
        // A currency missing from the reply gives -1, so it cannot be confused with a balance of
        // 0. The typed default also makes the value be read as 64 bits.
        return Inventory(player)["VirtualCurrency"].value(code, int64_t{-1});
    }

    // Remaining uses of the player's one instance of `itemId` (0 when none; -1 when several).
    int64_t Uses(const Player& player, const std::string& itemId) {
        int64_t uses = 0;
        int found = 0;
        // The reply is kept in a named variable because a loop directly over an element of a
        // temporary would use it after it is destroyed.
        const nlohmann::json inventory = Inventory(player);
        for (const auto& item : inventory["Inventory"])
            if (item["ItemId"] == itemId) {
                ++found;
                // An instance without RemainingUses also gives 0. Count tells that case apart from
                // having no instance.
                uses = item.value("RemainingUses", int64_t{0});
            }
        return found > 1 ? -1 : uses;
    }

    // Counts instances and not uses, so a single stack with three uses counts as one.
    int Count(const Player& player, const std::string& itemId) {
        int found = 0;
        const nlohmann::json inventory = Inventory(player);
        for (const auto& item : inventory["Inventory"])
            if (item["ItemId"] == itemId) ++found;
        return found;
    }

    // Adds currency through the server call rather than the client's cloud function, naming the
    // player by id instead of by session ticket.
    Reply Grant(const Player& player, const std::string& code, int amount) {
        return Admin("/Server/AddUserVirtualCurrency",
                     {{"PlayFabId", player.PlayFabId}, {"VirtualCurrency", code}, {"Amount", amount}});
    }
};

}  // namespace Backend::Testing
