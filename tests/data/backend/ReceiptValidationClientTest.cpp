// The client's ValidateGooglePlayPurchase on the embedded backend (a real SQLite file under a
// temp data dir, the real content imported): what it sends, what comes back, and the refusals.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "backend/core/economy/DevelopmentReceiptVerifier.h"
#include "data/backend/BackendClient.h"
#include "data/backend/EmbeddedTransport.h"
#include "data/backend/FaultInjectingTransport.h"
#include "tests/data/backend/ClientTestSupport.h"

namespace InGameData {
namespace {

using Backend::Economy::DevelopmentReceiptVerifier;
using Testing::Outcome;
using Testing::Pump;

// Sends signed purchase receipts through the client to an embedded backend and checks what is
// granted or refused. SetUp makes a key pair, gives the public half to the backend and logs in, so
// each test starts with a session and can sign receipts with the secret half. A test builds the
// receipt text, signs exactly that text, validates it and then compares the player's ruby balance.
// The fault injector causes no faults here; it serves as a recorder of operations and bodies.
class ReceiptValidationClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        keys = DevelopmentReceiptVerifier::GenerateKeys();
        EmbeddedBackendOptions options;
        options.DataDir = dir.Path() / "data";
        options.Settings.RateLimitPerMinute = 0;
        // The backend gets only the public key, so a receipt signed by any other pair must fail
        // its check.
        options.Settings.Economy.DevelopmentReceiptPublicKey = keys.PublicKeyHex;
        auto faulty = std::make_unique<FaultInjectingTransport>(std::make_unique<EmbeddedTransport>(options));
        // Taken before the transport moves into the client, which owns it from then on.
        faults = faulty.get();
        client = std::make_unique<BackendClient>(std::move(faulty), queue);
        Outcome<LoginResult> login;
        LoginWithAndroidDeviceIDRequest request;
        request.AndroidDeviceId = "receipt-device";
        request.CreateAccount = true;
        client->LoginWithAndroidDeviceID(request, login.OnSuccess(), login.OnError());
        // This login is the first recorded exchange, so a test's own calls start at index 1.
        ASSERT_TRUE(Pump(queue, login));
        ASSERT_TRUE(login.Value) << (login.Error ? login.Error->ErrorMessage : "");
    }

    // Returns the receipt as text, since the signature covers the text itself and signer and
    // request must use the same string. The token follows from the order id: "DEV.1" gives
    // "token-DEV.1", so different orders never share a token.
    static std::string Receipt(const std::string& orderId, const std::string& productId) {
        return nlohmann::json{{"orderId", orderId},        {"packageName", "com.umbrak.game"},
                              {"productId", productId},    {"purchaseTime", 1767780000000},
                              {"purchaseState", 0},        {"purchaseToken", "token-" + orderId}}
            .dump();
    }

    // Pumps before returning, so the outcome is complete and can be handed back by value. It
    // checks nothing itself, because some callers expect a refusal.
    Outcome<ValidateGooglePlayPurchaseResult> Validate(const std::string& receipt, const std::string& signature) {
        Outcome<ValidateGooglePlayPurchaseResult> outcome;
        ValidateGooglePlayPurchaseRequest request;
        request.ReceiptJson = receipt;
        request.Signature = signature;
        client->ValidateGooglePlayPurchase(request, outcome.OnSuccess(), outcome.OnError());
        Pump(queue, outcome);
        return outcome;
    }

    // Reads the balance from the backend. A failed call gives -1, which cannot be mistaken for an
    // empty balance.
    int Rubies() {
        Outcome<GetUserInventoryResult> inventory;
        client->GetUserInventory({}, inventory.OnSuccess(), inventory.OnError());
        Pump(queue, inventory);
        return inventory.Value ? inventory.Value->VirtualCurrency["RU"] : -1;
    }

    Testing::TempDirectory dir;
    Engine::MainThreadQueue queue;
    Backend::Economy::DevelopmentReceiptKeys keys;
    FaultInjectingTransport* faults = nullptr;
    std::unique_ptr<BackendClient> client;
};

TEST_F(ReceiptValidationClientTest, ASignedReceiptGrantsItsItemAndTheResultListsIt) {
    const std::string receipt = Receipt("DEV.1", "ru_0");
    auto granted = Validate(receipt, DevelopmentReceiptVerifier::Sign(keys.SecretKeyHex, receipt));
    ASSERT_TRUE(granted.Value) << granted.Error->ErrorMessage;
    ASSERT_EQ(granted.Value->Fulfillments.size(), 1u);
    const PurchaseReceiptFulfillment& fulfillment = granted.Value->Fulfillments[0];
    ASSERT_FALSE(fulfillment.FulfilledItems.empty());
    EXPECT_EQ(fulfillment.FulfilledItems[0].ItemId, "ru_0");
    EXPECT_EQ(fulfillment.FulfilledItems[0].UnitCurrency, "RM");
    EXPECT_EQ(fulfillment.RecordedPriceSource, "Catalog") << "no price was sent";
    // The new player's whole balance after one ru_0 grant; a second grant by mistake would show as
    // 400.
    EXPECT_EQ(Rubies(), 200);

    // What went on the wire: the receipt and signature, nothing the request left unset.
    const nlohmann::json body = nlohmann::json::parse(faults->Bodies()[1]);
    // Index 0 holds the login made in SetUp.
    EXPECT_EQ(faults->Operations()[1], "Client/ValidateGooglePlayPurchase");
    // The text must arrive unchanged: the signature was made over it, so even different spacing
    // would no longer match.
    EXPECT_EQ(body["ReceiptJson"], receipt);
    EXPECT_TRUE(body.contains("Signature"));
    // An unset optional field is left out of the body rather than sent as null or zero, and the
    // backend then falls back to the catalog price.
    EXPECT_FALSE(body.contains("PurchasePrice"));
    EXPECT_FALSE(body.contains("CurrencyCode"));
}

TEST_F(ReceiptValidationClientTest, RefusalsArriveWithTheirNameAndCodeAndGrantNothing) {
    const std::string used = Receipt("DEV.used", "ru_0");
    // Redeems the order once, so that the first case below is a repeat. It has to succeed, or the
    // final balance would prove nothing.
    ASSERT_TRUE(Validate(used, DevelopmentReceiptVerifier::Sign(keys.SecretKeyHex, used)).Value);
    const auto otherKeys = DevelopmentReceiptVerifier::GenerateKeys();
    const std::string forged = Receipt("DEV.forged", "ru_0");
    const std::string notForMoney = Receipt("DEV.gold", "go_0");
    struct Case {
        const char* name;
        std::string receipt, signature;
        const char* errorName;
    };
    // Each case is wrong in one respect only. The repeated order and the product not sold for
    // money carry valid signatures, while the forged one has an unused order and a valid product,
    // so each error name points to its own check.
    const Case cases[] = {
        {"an order already redeemed", used, DevelopmentReceiptVerifier::Sign(keys.SecretKeyHex, used), "ReceiptAlreadyUsed"},
        {"signed by another key", forged, DevelopmentReceiptVerifier::Sign(otherKeys.SecretKeyHex, forged), "InvalidReceipt"},
        {"a product sold for rubies", notForMoney, DevelopmentReceiptVerifier::Sign(keys.SecretKeyHex, notForMoney),
         "NoMatchingCatalogItemForReceipt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto refused = Validate(c.receipt, c.signature);
        ASSERT_TRUE(refused.Error);
        EXPECT_EQ(refused.Error->ErrorName, c.errorName);
        EXPECT_NE(refused.Error->Error, 0);
        EXPECT_FALSE(refused.Error->ErrorMessage.empty());
    }
    // Four validations were sent: one grant of 200 and three refusals that add nothing.
    EXPECT_EQ(Rubies(), 200) << "only the first receipt granted";
}

}  // namespace
}  // namespace InGameData
