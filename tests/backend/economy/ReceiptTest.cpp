// ValidateGooglePlayPurchase: signed receipts grant their item once per order; everything else
// is refused with the receipt error that names why.
#include <atomic>
#include <thread>

#include "backend/core/economy/DevelopmentReceiptVerifier.h"
#include "tests/backend/economy/EconomyFixture.h"

namespace Backend::Testing {
namespace {

using Economy::DevelopmentReceiptVerifier;
using nlohmann::json;

// Receipts carry this package name by default and SetUp puts the same name in the settings, so a
// receipt is refused for its package only when a test passes another one.
const char* Package = "com.example.umbrak";

// Each test gets its own key pair. The public half goes into the settings and the secret half
// stays in the fixture to sign receipts, so a test decides separately what the receipt says and
// who signed it.
class ReceiptTest : public EconomyFixture {
protected:
    // The key and package name are set before the base SetUp runs. A test that changes settings
    // later has to call Start() again.
    void SetUp() override {
        keys = DevelopmentReceiptVerifier::GenerateKeys();
        settings.Economy.DevelopmentReceiptPublicKey = keys.PublicKeyHex;
        settings.Economy.GooglePlayPackageName = Package;
        EconomyFixture::SetUp();
    }

    // Equal arguments give identical text, because the JSON library orders object keys. The table
    // of refusals relies on this: it builds a receipt twice, once to send and once to sign. The
    // purchase token follows the order, so order GPA.1 carries token-GPA.1.
    static std::string Receipt(const std::string& orderId, const std::string& productId = "gems", int state = 0,
                               const std::string& package = Package) {
        return json{{"orderId", orderId},      {"packageName", package}, {"productId", productId},
                    {"purchaseTime", 1767780000000}, {"purchaseState", state}, {"purchaseToken", "token-" + orderId}}
            .dump();
    }

    // Sends the signature exactly as given, so that tests can pass wrong, malformed or empty ones.
    // The currency and the price of 109 are fixed here and come back as the recorded transaction
    // values.
    Reply Validate(const Player& p, const std::string& receipt, const std::string& signature) {
        return Call("/Client/ValidateGooglePlayPurchase",
                    {{"ReceiptJson", receipt}, {"Signature", signature}, {"CurrencyCode", "EUR"}, {"PurchasePrice", 109}},
                    p.Ticket);
    }
    // Signs the very string that is sent. A signature covers bytes, so re-serializing the receipt
    // between signing and sending could invalidate it.
    Reply Validate(const Player& p, const std::string& receipt) {
        return Validate(p, receipt, DevelopmentReceiptVerifier::Sign(keys.SecretKeyHex, receipt));
    }

    Economy::DevelopmentReceiptKeys keys;
};

TEST_F(ReceiptTest, ASignedReceiptGrantsItsItemOncePerOrder) {
    Player p = LoginDevice("dev-a");
    Reply r = Validate(p, Receipt("GPA.1"));
    ASSERT_TRUE(r.Ok()) << r.Body.dump();
    const json& fulfillment = r.Data()["Fulfillments"][0];
    EXPECT_EQ(fulfillment["RecordedPriceSource"], "Request");
    EXPECT_EQ(fulfillment["RecordedTransactionCurrency"], "EUR");
    // The 109 is the price from the request. The item's own UnitPrice is checked separately below
    // and is 99, so the two must not be mixed up.
    EXPECT_EQ(fulfillment["RecordedTransactionTotal"], 109);
    ASSERT_EQ(fulfillment["FulfilledItems"].size(), 1u);
    EXPECT_EQ(fulfillment["FulfilledItems"][0]["ItemId"], "gems");
    EXPECT_EQ(fulfillment["FulfilledItems"][0]["UnitCurrency"], "RM");
    EXPECT_EQ(fulfillment["FulfilledItems"][0]["UnitPrice"], 99);
    // A new player starts with 5 RU and the gems item adds 100.
    EXPECT_EQ(Balance(p, "RU"), 105);

    Player other = LoginDevice("dev-b");
    // The replay is tried by the buyer and by a second player, because an order is used up for
    // everyone and not just for the account that redeemed it.
    for (const Player& who : {p, other}) {
        Reply replay = Validate(who, Receipt("GPA.1"));
        EXPECT_EQ(replay.Error(), "ReceiptAlreadyUsed");
        EXPECT_EQ(replay.ErrorCode(), 1022);
    }
    EXPECT_EQ(Balance(p, "RU"), 105);
    EXPECT_EQ(Balance(other, "RU"), 5);
    // Only the order id, and the token made from it, differs from the first receipt, and that is
    // enough for a second grant: 105 + 100 = 205.
    EXPECT_TRUE(Validate(p, Receipt("GPA.2")).Ok());
    EXPECT_EQ(Balance(p, "RU"), 205);
}

// Ten threads send the same receipt and signature, so checking the order and marking it used must
// act as one step. If two requests both passed the check, the balance would reach 205 or more.
TEST_F(ReceiptTest, OneOrderSentManyTimesAtOnceIsGrantedOnce) {
    Player p = LoginDevice("dev-a");
    std::string receipt = Receipt("GPA.race");
    std::string signature = DevelopmentReceiptVerifier::Sign(keys.SecretKeyHex, receipt);
    std::atomic<int> granted{0}, replayed{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 10; ++i)
        threads.emplace_back([&] {
            Reply r = Validate(p, receipt, signature);
            // Successes and replays are counted apart. One plus nine accounts for all ten threads,
            // so a request that failed with some other error would leave a total short.
            if (r.Ok()) ++granted;
            if (r.Error() == "ReceiptAlreadyUsed") ++replayed;
        });
    // The threads hold references to locals of this test, so they are joined before the counters
    // are read and before those locals go away.
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(replayed, 9);
    EXPECT_EQ(Balance(p, "RU"), 105);
}

// Each row breaks one condition for a grant and names the expected error and code. The inventory
// is compared before and after the whole table, so a refusal that still changed something would
// show.
TEST_F(ReceiptTest, ReceiptsThatAreNotGenuineCompletedPurchasesOfARealMoneyItemAreRefused) {
    Player p = LoginDevice("dev-a");
    // This receipt is valid. It appears in the table only with bad signatures and is redeemed with
    // its real one at the end.
    const std::string good = Receipt("GPA.9");
    const std::string goodSignature = DevelopmentReceiptVerifier::Sign(keys.SecretKeyHex, good);
    // A second genuine key pair yields a well-formed signature that does not belong to the
    // configured public key.
    const auto otherKeys = DevelopmentReceiptVerifier::GenerateKeys();
    // Rows about the receipt's content are signed with the accepted key, so that the content and
    // not the signature is what gets them refused.
    auto sign = [&](const std::string& text) { return DevelopmentReceiptVerifier::Sign(keys.SecretKeyHex, text); };
    struct Case {
        const char* what;
        std::string receipt;
        std::string signature;
        const char* error;
        int code;
    };
    const Case cases[] = {
        {"signed by another key", good, DevelopmentReceiptVerifier::Sign(otherKeys.SecretKeyHex, good), "InvalidReceipt", 1021},
        {"the signature of another receipt", Receipt("GPA.10"), goodSignature, "InvalidReceipt", 1021},
        {"a signature that is not base64", good, "not a signature!", "InvalidReceipt", 1021},
        {"cancelled", Receipt("GPA.11", "gems", 1), sign(Receipt("GPA.11", "gems", 1)), "ReceiptCancelled", 1023},
        {"pending", Receipt("GPA.12", "gems", 2), sign(Receipt("GPA.12", "gems", 2)), "InvalidReceipt", 1021},
        {"another app", Receipt("GPA.13", "gems", 0, "com.other"), sign(Receipt("GPA.13", "gems", 0, "com.other")),
         "InvalidReceipt", 1021},
        {"an unknown product", Receipt("GPA.14", "ghost"), sign(Receipt("GPA.14", "ghost")),
         "NoMatchingCatalogItemForReceipt", 1178},
        {"a product without a real-money price", Receipt("GPA.15", "token"), sign(Receipt("GPA.15", "token")),
         "NoMatchingCatalogItemForReceipt", 1178},
        {"not JSON", "receipt", sign("receipt"), "InvalidReceipt", 1021},
        {"no order", json{{"productId", "gems"}}.dump(), sign(json{{"productId", "gems"}}.dump()), "InvalidReceipt", 1021},
        {"no signature", good, "", "InvalidParams", 1000},
    };
    json before = Inventory(p);
    for (const Case& c : cases) {
        Reply r = Validate(p, c.receipt, c.signature);
        EXPECT_EQ(r.Error(), c.error) << c.what << ": " << r.Body.dump();
        EXPECT_EQ(r.ErrorCode(), c.code) << c.what;
    }
    EXPECT_EQ(Inventory(p), before);
    EXPECT_TRUE(Validate(p, good, goodSignature).Ok()) << "refusals did not use up the order";
}

TEST_F(ReceiptTest, WithoutAKeyEveryReceiptIsRefused) {
    settings.Economy.DevelopmentReceiptPublicKey.clear();
    // Starts the backend again with the key removed. The receipt below is still signed with the
    // fixture's key, just like the one that the first test redeems.
    Start();
    Player p = LoginDevice("dev-a");
    EXPECT_EQ(Validate(p, Receipt("GPA.1")).Error(), "InvalidReceipt");
    EXPECT_EQ(Balance(p, "RU"), 5);
}

// The seam a production verifier plugs into (Google's RSA signatures).
class AcceptingVerifier final : public Economy::ReceiptVerifier {
public:
    // Ignores the receipt text and looks only at the signature, so the outcome shows which
    // verifier was asked.
    Status Verify(std::string_view, std::string_view signature) const override {
        if (signature == "trusted") return Status::Success();
        return CoreError(ErrorKind::InvalidReceipt, "untrusted");
    }
};

// The development key stays configured here, so the test also shows that a supplied verifier takes
// precedence over it. The same order is sent twice: the refused attempt must leave it unused for
// the accepted one.
TEST_F(ReceiptTest, AnotherVerifierReplacesTheDevelopmentOne) {
    settings.Economy.GooglePlayVerifier = std::make_shared<AcceptingVerifier>();
    Start();
    Player p = LoginDevice("dev-a");
    EXPECT_EQ(Validate(p, Receipt("GPA.1")).Error(), "InvalidReceipt") << "the development key no longer counts";
    EXPECT_TRUE(Validate(p, Receipt("GPA.1"), "trusted").Ok());
    EXPECT_EQ(Balance(p, "RU"), 105);
}

}  // namespace
}  // namespace Backend::Testing
