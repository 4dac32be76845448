// The development store and sign-in checked against the backend's own development verifiers:
// what they produce must be exactly what a self-hosted server accepts.
#include <gtest/gtest.h>

#include <chrono>

#include <nlohmann/json.hpp>

#include "backend/core/Clock.h"
#include "backend/core/DevelopmentIdentityVerifier.h"
#include "backend/core/economy/DevelopmentReceiptVerifier.h"
#include "engine/core/MainThreadQueue.h"
#include "platform/DevelopmentIdentityProvider.h"
#include "platform/DevelopmentStore.h"

namespace Platform {
namespace {

TEST(DevelopmentStoreTest, ReceiptsVerifyWithTheMatchingPublicKeyOnly) {
    auto keys = Backend::Economy::DevelopmentReceiptVerifier::GenerateKeys();
    auto otherKeys = Backend::Economy::DevelopmentReceiptVerifier::GenerateKeys();
    Engine::MainThreadQueue queue;
    DevelopmentStore store({keys.SecretKeyHex, "com.umbrak.test"}, queue);
    std::optional<bool> initialized;
    store.Initialize({{"rubies_small", "€0.99"}}, [&](bool ok, const std::string&) { initialized = ok; });
    EXPECT_FALSE(initialized);  // answered later, on the main thread
    queue.Drain();
    ASSERT_EQ(initialized, true);
    EXPECT_EQ(store.LocalizedPrice("rubies_small"), "€0.99");
    EXPECT_EQ(store.LocalizedPrice("unknown"), "");

    std::vector<StoreReceipt> receipts;
    std::vector<std::string> errors;
    for (const char* product : {"rubies_small", "rubies_small", "unknown"})
        store.Buy(product, [&](const StoreReceipt& r) { receipts.push_back(r); },
                  [&](const std::string& e) { errors.push_back(e); });
    queue.Drain();
    ASSERT_EQ(receipts.size(), 2u);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(receipts[0].ReceiptJson, receipts[1].ReceiptJson);  // each purchase its own order

    auto receipt = nlohmann::json::parse(receipts[0].ReceiptJson);
    EXPECT_EQ(receipt.value("productId", ""), "rubies_small");
    EXPECT_EQ(receipt.value("packageName", ""), "com.umbrak.test");
    EXPECT_EQ(receipt.value("purchaseState", -1), 0);
    Backend::Economy::DevelopmentReceiptVerifier verifier(keys.PublicKeyHex);
    EXPECT_TRUE(verifier.Verify(receipts[0].ReceiptJson, receipts[0].Signature).Ok());
    std::string tampered = receipts[0].ReceiptJson;
    tampered.replace(tampered.find("rubies_small"), 12, "rubies_large");
    EXPECT_FALSE(verifier.Verify(tampered, receipts[0].Signature).Ok());
    EXPECT_FALSE(Backend::Economy::DevelopmentReceiptVerifier(otherKeys.PublicKeyHex)
                     .Verify(receipts[0].ReceiptJson, receipts[0].Signature)
                     .Ok());
}

TEST(DevelopmentStoreTest, WithoutAValidKeyNothingCanBeBought) {
    for (const char* key : {"", "abc", "zz"}) {
        Engine::MainThreadQueue queue;
        DevelopmentStore store({key, "p"}, queue);
        std::string initError;
        store.Initialize({{"x", "1"}}, [&](bool, const std::string& e) { initError = e; });
        std::string buyError;
        store.Buy("x", nullptr, [&](const std::string& e) { buyError = e; });
        queue.Drain();
        EXPECT_FALSE(store.IsInitialized()) << key;
        EXPECT_FALSE(initError.empty()) << key;
        EXPECT_FALSE(buyError.empty()) << key;
    }
}

TEST(DevelopmentIdentityTest, TokensAreAcceptedByTheServersVerifierForTheirProviderAndKey) {
    using Backend::Storage::IdentityProvider;
    struct Case {
        const char* Name;
        IdentityProviderKind Kind;
        IdentityProvider CheckedAs;
        const char* ServerKey;
        bool Accepted;
    };
    const Case cases[] = {
        {"facebook", IdentityProviderKind::Facebook, IdentityProvider::Facebook, "dev-key", true},
        {"google", IdentityProviderKind::Google, IdentityProvider::Google, "dev-key", true},
        {"wrong provider", IdentityProviderKind::Google, IdentityProvider::Facebook, "dev-key", false},
        {"wrong key", IdentityProviderKind::Facebook, IdentityProvider::Facebook, "other-key", false},
    };
    Backend::SystemClock clock;
    for (const Case& c : cases) {
        Engine::MainThreadQueue queue;
        DevelopmentIdentityProvider provider(c.Kind, {"fb-123", "Lilith", "lilith@example.org"}, "dev-key", queue);
        std::string token;
        provider.SignIn([&](const std::string& t) { token = t; }, nullptr);
        queue.Drain();
        ASSERT_FALSE(token.empty()) << c.Name;
        EXPECT_TRUE(provider.IsSignedIn());
        Backend::DevelopmentIdentityVerifier verifier(c.ServerKey, clock);
        auto verified = verifier.Verify(c.CheckedAs, token);
        EXPECT_EQ(verified.Ok(), c.Accepted) << c.Name;
        if (verified.Ok()) {
            EXPECT_EQ(verified.Value().ExternalId, "fb-123");
            EXPECT_EQ(verified.Value().Email, "lilith@example.org");
        }
    }
}

TEST(DevelopmentIdentityTest, ExpiredTokensAreRefusedAndAnUnconfiguredProviderFails) {
    Backend::SystemClock clock;
    int64_t past = std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch()).count() - 60;
    std::string expired =
        DevelopmentIdentityProvider::MintToken(IdentityProviderKind::Google, {"g-1", "", ""}, "dev-key", past);
    EXPECT_FALSE(Backend::DevelopmentIdentityVerifier("dev-key", clock)
                     .Verify(Backend::Storage::IdentityProvider::Google, expired)
                     .Ok());

    Engine::MainThreadQueue queue;
    DevelopmentIdentityProvider unconfigured(IdentityProviderKind::Facebook, {"fb-1", "", ""}, "", queue);
    std::string error;
    unconfigured.SignIn(nullptr, [&](const std::string& e) { error = e; });
    queue.Drain();
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(unconfigured.IsSignedIn());
}

}  // namespace
}  // namespace Platform
