// Importing the shipped content/economy through the import step, and buying every reward of it
// once with its entitlement coin (and every real-money item once with a receipt).
#include <algorithm>
#include <fstream>
#include <set>

#include "backend/core/BackendServices.h"
#include "backend/core/ContentImporter.h"
#include "backend/core/economy/DevelopmentReceiptVerifier.h"
#include "tests/backend/BackendFixture.h"

namespace Backend::Testing {
namespace {

using Economy::DevelopmentReceiptVerifier;
using nlohmann::json;

// The coins that pay for rewards, and gold at price 0 (gate rewards, the tutorial card).
const std::set<std::string> Coins = {"DR", "DC", "TR", "SP", "FP"};

// SetUp prepares keys and settings but imports nothing. A test calls Import first and then reads
// the result through Store or buys from it as a player, so a failed import has to stop the test
// before those later steps.
class ContentImportTest : public BackendFixture {
protected:
    void SetUp() override {
        // The key pair is made before the base SetUp so that the settings already hold the public
        // half when it runs. The secret half stays in the fixture, where the receipt test signs
        // with it.
        keys = DevelopmentReceiptVerifier::GenerateKeys();
        settings.Economy.DevelopmentReceiptPublicKey = keys.PublicKeyHex;
        BackendFixture::SetUp();
    }

    // Runs the importer of the running host over the relative directory "content", so the tests
    // need a working directory that contains it. The schedule start is fixed, which makes the
    // shifted dates predictable: the first test expects 202603010000. The importer's messages end
    // up in log.
    Status Import(std::vector<std::string>& log) {
        ImportOptions options;
        options.ContentDir = "content";
        options.ScheduleStart = Utility::DateTime(2026, 3, 1, 0, 0, 0);
        return host->Services().Importer.Import(options, host->Services(), log);
    }

    // Reads the store as the Admin API returns it. A refused call is recorded as a failure and
    // yields an empty array, because a fatal assertion cannot be used in a function that returns a
    // value.
    json Store() {
        Reply r = Admin("/Admin/GetStoreItems", {{"StoreId", "MainStore"}});
        EXPECT_TRUE(r.Ok()) << r.Body.dump();
        return r.Ok() ? r.Data()["Store"] : json::array();
    }

    Economy::DevelopmentReceiptKeys keys;
};

TEST_F(ContentImportTest, TheShippedEconomyImportsAndImportsAgainUnchanged) {
    std::vector<std::string> log;
    Status imported = Import(log);
    ASSERT_TRUE(imported.Ok()) << imported.Error().Message;
    // The texts are looked for anywhere in any log line, so neither the order of the lines nor the
    // words around them matter.
    for (const char* line : {"economy: ", "economy: catalog main", "economy: store MainStore", "drop tables"})
        EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const std::string& l) { return l.find(line) != std::string::npos; }))
            << line;

    // The expected count is taken from the shipped file itself, so adding catalog items needs no
    // change here.
    std::ifstream file("content/economy/catalog.json");
    json shipped = json::parse(file);
    Reply catalog = Admin("/Admin/GetCatalogItems", json::object());
    ASSERT_TRUE(catalog.Ok()) << catalog.Body.dump();
    EXPECT_EQ(catalog.Data()["Catalog"].size(), shipped["Catalog"].size());
    json store = Store();

    // Store dates move with the schedule like every other schedule date.
    bool shifted = false;
    // Entries without filter_dates are passed over. The flag is needed because a store with no
    // dated entry would otherwise pass without a single date being compared.
    for (const json& entry : store)
        if (entry.contains("CustomData") && entry["CustomData"].contains("filter_dates")) {
            // The first date is the schedule start written as year, month, day, hour and minute: 1
            // March 2026, 00:00 becomes 202603010000.
            EXPECT_EQ(entry["CustomData"]["filter_dates"][0], "202603010000") << entry.dump();
            shifted = true;
        }
    EXPECT_TRUE(shifted) << "the shipped store has a dated offer";

    // The second import runs over the content of the first with the same options. Comparing the
    // whole replies would reveal doubled entries, a changed order or dates shifted twice.
    std::vector<std::string> again;
    Status reimported = Import(again);
    ASSERT_TRUE(reimported.Ok()) << reimported.Error().Message;
    EXPECT_EQ(Admin("/Admin/GetCatalogItems", json::object()).Data(), catalog.Data());
    EXPECT_EQ(Store(), store);
}

TEST_F(ContentImportTest, EveryRewardCanBeBoughtOnceWithItsCoin) {
    std::vector<std::string> log;
    ASSERT_TRUE(Import(log).Ok());
    int rewards = 0;
    // The counter gives each purchase a new device and so a new player, whose coins are untouched.
    // With one shared player, an earlier reward could use up the coin that a later one needs.
    int player = 0;
    for (const json& entry : Store()) {
        const json& prices = entry["VirtualCurrencyPrices"];
        ASSERT_FALSE(prices.empty()) << entry.dump();
        // JSON object keys are sorted, so an item with several prices is tried only with the
        // alphabetically first currency.
        const std::string code = prices.begin().key();
        const int price = prices.begin().value();
        // Entries paid in other currencies are skipped, and so is gold at a price above 0. A GO
        // price of exactly 0 stays in.
        if (!Coins.contains(code) && !(code == "GO" && price == 0)) continue;
        // Gate rewards are due only for a gate on the schedule (GateRewardTest).
        if (entry["ItemId"].get<std::string>().starts_with("gohreward_")) continue;
        ++rewards;
        Player p = LoginDevice("reward-" + std::to_string(player++));
        Reply bought = Call("/Client/PurchaseItem",
                            {{"ItemId", entry["ItemId"]}, {"VirtualCurrency", code}, {"Price", price}, {"StoreId", "MainStore"}},
                            p.Ticket);
        ASSERT_TRUE(bought.Ok()) << entry.dump() << ": " << bought.Body.dump();
        EXPECT_EQ(bought.Data()["Items"][0]["ItemId"], entry["ItemId"]);
    }
    // The lower bound keeps the test from passing when the filters above skip nearly the whole
    // store.
    EXPECT_GT(rewards, 20);
}

TEST_F(ContentImportTest, EachCoinEntitlesExactlyItsRewards) {
    std::vector<std::string> log;
    ASSERT_TRUE(Import(log).Ok());
    Player p = LoginDevice("dev-a");
    std::vector<std::string> milestones;
    // One player buys the whole list, so the starting TR balance has to match it exactly. With too
    // few coins a purchase in the loop fails, and with too many the repeated purchase after it
    // succeeds.
    for (const json& entry : Store())
        if (entry["VirtualCurrencyPrices"].contains("TR")) milestones.push_back(entry["ItemId"]);
    ASSERT_FALSE(milestones.empty());
    auto buy = [&](const std::string& id, const char* code) {
        return Call("/Client/PurchaseItem", {{"ItemId", id}, {"VirtualCurrency", code}, {"Price", 1}, {"StoreId", "MainStore"}},
                    p.Ticket);
    };
    for (const std::string& id : milestones) ASSERT_TRUE(buy(id, "TR").Ok()) << id;
    EXPECT_EQ(buy(milestones.front(), "TR").Error(), "InsufficientFunds") << "one coin per milestone";
    ASSERT_TRUE(buy("StarterPack", "SP").Ok());
    EXPECT_EQ(buy("StarterPack", "SP").Error(), "InsufficientFunds") << "one starter pack ever";
}

TEST_F(ContentImportTest, EveryRealMoneyItemIsGrantedByAReceipt) {
    std::vector<std::string> log;
    ASSERT_TRUE(Import(log).Ok());
    Player p = LoginDevice("dev-a");
    // The counter makes the order ids differ (GPA.0, GPA.1 and so on). With a repeated id the
    // second item would look like an order that is already redeemed.
    int order = 0;
    int sold = 0;
    for (const json& entry : Store()) {
        if (!entry["VirtualCurrencyPrices"].contains("RM")) continue;
        ++sold;
        // The receipt is turned into text once, and that same string is both signed and sent. A
        // signature covers exact bytes, so even a different key order or spacing in the sent text
        // would break it.
        std::string receipt = json{{"orderId", "GPA." + std::to_string(order++)}, {"productId", entry["ItemId"]},
                                   {"purchaseState", 0}}
                                  .dump();
        Reply r = Call("/Client/ValidateGooglePlayPurchase",
                       {{"ReceiptJson", receipt}, {"Signature", DevelopmentReceiptVerifier::Sign(keys.SecretKeyHex, receipt)}},
                       p.Ticket);
        ASSERT_TRUE(r.Ok()) << entry.dump() << ": " << r.Body.dump();
        EXPECT_EQ(r.Data()["Fulfillments"][0]["FulfilledItems"][0]["ItemId"], entry["ItemId"]);
    }
    EXPECT_GT(sold, 0);
}

}  // namespace
}  // namespace Backend::Testing
