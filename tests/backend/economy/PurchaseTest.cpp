// PurchaseItem through the entry point: prices, grants (stacks, bundles, drop tables), every
// refusal, and the debit-and-grant atomicity under concurrent purchases.
#include <atomic>
#include <set>
#include <thread>

#include "tests/backend/economy/EconomyFixture.h"

namespace Backend::Testing {
namespace {

using nlohmann::json;

// Every test logs in a new player through the shared fixture, buys through the purchase call, then
// checks the reply's item list against the balances and the inventory. The expected numbers rest
// on the starting balances, 100 GO, 5 RU and 1 CO, and on a test clock that moves only when a test
// advances it.
class PurchaseTest : public EconomyFixture {};

TEST_F(PurchaseTest, StorePriceReplacesTheCatalogPriceAndTheBoughtItemComesFirst) {
    Player p = LoginDevice("dev-a");
    Reply bought = Buy(p, "card_a", "GO", 12);
    ASSERT_TRUE(bought.Ok()) << bought.Body.dump();
    const json& items = bought.Data()["Items"];
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]["ItemId"], "card_a");
    EXPECT_EQ(items[0]["ItemClass"], "DemonCard");
    EXPECT_EQ(items[0]["CatalogVersion"], "main");
    EXPECT_EQ(items[0]["UnitCurrency"], "GO");
    EXPECT_EQ(items[0]["UnitPrice"], 12);
    EXPECT_EQ(items[0]["RemainingUses"], 1);
    EXPECT_EQ(items[0]["UsesIncrementedBy"], 1);
    EXPECT_EQ(items[0]["PurchaseDate"], "2026-01-07T10:00:00.000Z");
    // The store price of 12 is what gets debited: 100 − 12 = 88.
    EXPECT_EQ(Balance(p, "GO"), 88);

    EXPECT_EQ(Buy(p, "card_a", "GO", 10).Error(), "WrongPrice") << "the catalog price does not apply in this store";
    Reply catalogPrice = Buy(p, "card_a", "GO", 10, "");
    ASSERT_TRUE(catalogPrice.Ok()) << catalogPrice.Body.dump();
    // 88 − 10 = 78, which also shows that the refused attempt in between took nothing.
    EXPECT_EQ(Balance(p, "GO"), 78);
}

TEST_F(PurchaseTest, StackableItemsGrowOneInstanceAndReportTheUsesAdded) {
    Player p = LoginDevice("dev-a");
    ASSERT_TRUE(Buy(p, "card_a", "GO", 12).Ok());
    Reply again = Buy(p, "card_a", "GO", 12);
    ASSERT_TRUE(again.Ok()) << again.Body.dump();
    EXPECT_EQ(again.Data()["Items"][0]["UsesIncrementedBy"], 1);
    // UsesIncrementedBy is what this purchase added, RemainingUses the total on the instance: 1 +
    // 1 = 2.
    EXPECT_EQ(again.Data()["Items"][0]["RemainingUses"], 2);

    // Three copies in one bundle are one entry of +3, after the bundle and pointing at it.
    Reply pack = Buy(p, "pack", "RU", 2);
    ASSERT_TRUE(pack.Ok()) << pack.Body.dump();
    const json& items = pack.Data()["Items"];
    ASSERT_EQ(items.size(), 2u) << items.dump();
    EXPECT_EQ(items[0]["ItemId"], "pack");
    EXPECT_EQ(items[0]["BundleContents"], json({"card_a", "card_a", "card_a"}));
    EXPECT_EQ(items[1]["ItemId"], "card_a");
    EXPECT_EQ(items[1]["UsesIncrementedBy"], 3);
    // The bundle's copies join the instance bought earlier: 2 + 3 = 5.
    EXPECT_EQ(items[1]["RemainingUses"], 5);
    EXPECT_EQ(items[1]["BundleParent"], items[0]["ItemInstanceId"]);
    // The bundle carries the price, so an item granted from it reports 0 and no currency.
    EXPECT_EQ(items[1]["UnitPrice"], 0);
    EXPECT_FALSE(items[1].contains("UnitCurrency"));
    EXPECT_EQ(Uses(p, "card_a"), 5);
}

TEST_F(PurchaseTest, NestedBundlesGrantItemsDrawsAndCurrenciesInBundleOrder) {
    Player p = LoginDevice("dev-a");
    Reply bought = Buy(p, "reward", "CO", 1);
    ASSERT_TRUE(bought.Ok()) << bought.Body.dump();
    const json& items = bought.Data()["Items"];
    // Four entries are the minimum, reached when the draw merges into card_a; the checks below
    // index up to items[3].
    ASSERT_GE(items.size(), 4u) << items.dump();
    EXPECT_EQ(items[0]["ItemId"], "reward");
    EXPECT_EQ(items[1]["ItemId"], "chest");
    EXPECT_EQ(items[1]["BundleParent"], items[0]["ItemInstanceId"]);
    EXPECT_EQ(items[2]["ItemId"], "card_a");
    EXPECT_EQ(items[3]["ItemId"], "bag_go");
    // The parent is the bundle that directly holds the item: the contents point at the chest, not
    // at the outer reward.
    for (size_t i = 2; i < items.size(); ++i) EXPECT_EQ(items[i]["BundleParent"], items[1]["ItemInstanceId"]);
    EXPECT_EQ(items[0]["BundleContents"], json({"chest"}));

    // The chest's draw is card_a (then merged into the card_a entry) or, through the nested
    // table, card_b.
    const json& contents = items[1]["BundleContents"];
    // BundleContents keeps one element per grant even where Items merges them, so it has three
    // elements whichever card is drawn, with the draw last.
    ASSERT_EQ(contents.size(), 3u);
    EXPECT_EQ(contents[0], "card_a");
    EXPECT_EQ(contents[1], "bag_go");
    // A draw of card_a gives one entry with 1 + 1 = 2 uses and four items in all; a draw of card_b
    // adds a fifth entry after the bag.
    if (contents[2] == "card_a") {
        EXPECT_EQ(items.size(), 4u);
        EXPECT_EQ(items[2]["UsesIncrementedBy"], 2);
    } else {
        EXPECT_EQ(contents[2], "card_b");
        ASSERT_EQ(items.size(), 5u);
        EXPECT_EQ(items[4]["ItemId"], "card_b");
    }
    // One minute after the purchase time of 10:00:00, the bag's usage period.
    EXPECT_EQ(items[3]["Expiration"], "2026-01-07T10:01:00.000Z");
    EXPECT_EQ(Balance(p, "GO"), 150) << "the bag inside the chest grants 50 gold";
    EXPECT_EQ(Balance(p, "CO"), 0);
}

TEST_F(PurchaseTest, DropTablesDrawEveryBranchIncludingNestedTables) {
    Player p = LoginDevice("dev-a");
    // Forty chests at 30 cost 1200 gold, more than the starting 100, so without this grant the
    // loop could end on a refused purchase instead of on the draws.
    ASSERT_TRUE(Grant(p, "GO", 100000).Ok());
    std::set<std::string> drawn;
    // Stops as soon as both cards have been seen; 40 is only the upper limit.
    for (int i = 0; i < 40 && drawn.size() < 2; ++i) {
        Reply bought = Buy(p, "chest", "GO", 30);
        ASSERT_TRUE(bought.Ok()) << bought.Body.dump();
        // Index 2 is the table's result; the two elements before it are the chest's fixed
        // contents.
        drawn.insert(bought.Data()["Items"][0]["BundleContents"][2].get<std::string>());
    }
    // Each draw is card_b with probability 1/2: 40 draws all missing it has odds of 1e-12.
    EXPECT_EQ(drawn, (std::set<std::string>{"card_a", "card_b"}));
}

TEST_F(PurchaseTest, ConsumablesWithAUsagePeriodExpire) {
    Player p = LoginDevice("dev-a");
    Reply bought = Buy(p, "bag_go", "RU", 1);
    ASSERT_TRUE(bought.Ok()) << bought.Body.dump();
    EXPECT_EQ(Balance(p, "GO"), 150);
    EXPECT_EQ(Count(p, "bag_go"), 1);
    // The two steps test the edge of the 60-second period: at 59 seconds the bag still counts, at
    // exactly 60 it is gone.
    clock.Advance(Utility::TimeSpan(0, 0, 0, 59));
    EXPECT_EQ(Count(p, "bag_go"), 1);
    clock.Advance(Utility::TimeSpan(0, 0, 0, 1));
    EXPECT_EQ(Count(p, "bag_go"), 0);
    EXPECT_EQ(Balance(p, "GO"), 150) << "what the bag granted stays";
}

TEST_F(PurchaseTest, APriceOfZeroIsAPriceEvenWithAnEmptyBalance) {
    Player p = LoginDevice("dev-a");
    // Takes the whole starting balance, so the purchase below runs with 0 gold.
    ASSERT_TRUE(Admin("/Server/SubtractUserVirtualCurrency",
                      {{"PlayFabId", p.PlayFabId}, {"VirtualCurrency", "GO"}, {"Amount", 100}})
                    .Ok());
    Reply free = Buy(p, "free", "GO", 0);
    ASSERT_TRUE(free.Ok()) << free.Body.dump();
    EXPECT_EQ(free.Data()["Items"][0]["ItemId"], "free");
    // The free item is a bundle too, and its content is granted although nothing was paid.
    EXPECT_EQ(free.Data()["Items"][1]["ItemId"], "card_b");
    EXPECT_EQ(Balance(p, "GO"), 0);
}

TEST_F(PurchaseTest, RefusedPurchasesNameTheFaultAndChangeNothing) {
    Player p = LoginDevice("dev-a");
    // Gives the player a token first, so the unchanged-inventory check compares against something
    // owned.
    ASSERT_TRUE(Buy(p, "token", "GO", 10).Ok());
    struct Case {
        const char* what;
        json body;
        const char* error;
        int code;
    };
    // Each case names the expected error and its numeric code. Most bodies are a plausible
    // purchase with one thing wrong, for example the chest at 29 when the store sells it for 30.
    // The ruby case has nothing wrong in its body: it depends on the purchases made after this
    // table, which leave 1 ruby against a price of 2.
    const Case cases[] = {
        {"unknown item", {{"ItemId", "nothing"}, {"VirtualCurrency", "GO"}, {"Price", 1}, {"StoreId", "MainStore"}},
         "ItemNotFound", 1047},
        {"unknown store", {{"ItemId", "card_a"}, {"VirtualCurrency", "GO"}, {"Price", 12}, {"StoreId", "Elsewhere"}},
         "StoreNotFound", 1221},
        {"not sold in that store", {{"ItemId", "card_b"}, {"VirtualCurrency", "GO"}, {"Price", 10}, {"StoreId", "MainStore"}},
         "ItemNotFound", 1047},
        {"no price in that currency", {{"ItemId", "card_a"}, {"VirtualCurrency", "RU"}, {"Price", 12}, {"StoreId", "MainStore"}},
         "WrongVirtualCurrency", 1052},
        {"the price changed", {{"ItemId", "chest"}, {"VirtualCurrency", "GO"}, {"Price", 29}, {"StoreId", "MainStore"}},
         "WrongPrice", 1053},
        {"real money is not a balance", {{"ItemId", "gems"}, {"VirtualCurrency", "RM"}, {"Price", 99}, {"StoreId", "MainStore"}},
         "WrongVirtualCurrency", 1052},
        {"a currency nobody defined", {{"ItemId", "odd"}, {"VirtualCurrency", "XX"}, {"Price", 1}, {"StoreId", "MainStore"}},
         "InvalidVirtualCurrency", 1051},
        {"not enough rubies", {{"ItemId", "pack"}, {"VirtualCurrency", "RU"}, {"Price", 2}, {"StoreId", "MainStore"},
                               {"CatalogVersion", "main"}},
         "InsufficientFunds", 1059},
        {"unknown catalog version", {{"ItemId", "card_a"}, {"VirtualCurrency", "GO"}, {"Price", 10}, {"CatalogVersion", "v9"}},
         "CatalogNotConfigured", 1218},
        {"characters", {{"ItemId", "card_a"}, {"VirtualCurrency", "GO"}, {"Price", 12}, {"CharacterId", "c1"}},
         "InvalidParams", 1000},
        {"no item id", {{"VirtualCurrency", "GO"}, {"Price", 12}}, "InvalidParams", 1000},
        {"price of the wrong type", {{"ItemId", "card_a"}, {"VirtualCurrency", "GO"}, {"Price", "12"}}, "InvalidParams", 1000},
    };
    // Leave one ruby short of the pack: 5 − 2 − 2 = 1.
    ASSERT_TRUE(Buy(p, "pack", "RU", 2).Ok());
    ASSERT_TRUE(Buy(p, "pack", "RU", 2).Ok());
    // Taken once, after the last successful purchase, and compared after each case, so a refusal
    // that changed the inventory is reported under its own name.
    json before = Inventory(p);
    for (const Case& c : cases) {
        // Sends the body as it stands instead of going through Buy, because some cases leave out
        // ItemId or give the price as a string.
        Reply r = Call("/Client/PurchaseItem", c.body, p.Ticket);
        EXPECT_EQ(r.Error(), c.error) << c.what << ": " << r.Body.dump();
        EXPECT_EQ(r.ErrorCode(), c.code) << c.what;
        EXPECT_EQ(Inventory(p), before) << c.what;
    }
}

TEST_F(PurchaseTest, FiftyConcurrentPurchasesWithFundsForTenSellExactlyTen) {
    Player p = LoginDevice("dev-a");  // 100 gold, the token costs 10
    // The threads only count and the main thread asserts after the joins. Any reply that is
    // neither a sale nor InsufficientFunds lands in `other`, so an internal conflict cannot pass
    // as a normal refusal.
    std::atomic<int> sold{0}, refused{0}, other{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 50; ++i)
        threads.emplace_back([&] {
            // All fifty threads spend the same player's balance, and 100 / 10 pays for ten of
            // them.
            Reply r = Buy(p, "token", "GO", 10);
            if (r.Ok())
                ++sold;
            else if (r.Error() == "InsufficientFunds")
                ++refused;
            else
                ++other;
        });
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(sold, 10);
    EXPECT_EQ(refused, 40);
    EXPECT_EQ(other, 0);
    // The reply counts alone would not prove that debit and grant stayed together. A lost debit
    // would leave gold here, and a sale without its grant would leave fewer than ten tokens below.
    EXPECT_EQ(Balance(p, "GO"), 0);
    EXPECT_EQ(Count(p, "token"), 10);
}

}  // namespace
}  // namespace Backend::Testing
