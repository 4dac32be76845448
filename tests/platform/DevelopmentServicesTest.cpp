// The development store and sign-in checked against the backend's own development verifiers:
// what they produce must be exactly what a self-hosted server accepts; the store's unfinished
// purchases in their file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "backend/core/Clock.h"
#include "backend/core/DevelopmentIdentityVerifier.h"
#include "backend/core/economy/DevelopmentReceiptVerifier.h"
#include "engine/core/CaptureLogger.h"
#include "engine/core/MainThreadQueue.h"
#include "platform/DevelopmentIdentityProvider.h"
#include "platform/DevelopmentStore.h"
#include "tests/support/TempDirectory.h"

namespace Platform {
namespace {

// A store on `file`, initialised with two products; `handedOver` collects what it hands over
// from earlier runs.
struct StoreRun {
    // After construction the store has been initialised and the queue drained, so tests can buy at
    // once. Two runs built on the same file see each other's purchases only through that file,
    // which is how the tests play a restart.
    StoreRun(const std::string& secretKey, const std::filesystem::path& file,
             std::vector<StoreReceipt>* handedOver = nullptr)
        : store({secretKey, "com.umbrak.test", file}, queue) {
        // Set before Initialize so the handler is in place when the store comes up and hands over
        // the purchases it read. Only the pointer is captured, so the vector must outlive this
        // run.
        if (handedOver != nullptr)
            store.SetUnfinishedPurchaseHandler([handedOver](const StoreReceipt& r) { handedOver->push_back(r); });
        store.Initialize({{"rubies_small", "€0.99"}, {"gems", "€4.99"}}, nullptr);
        queue.Drain();
    }
    // Empty when the purchase failed; `error` then says why.
    StoreReceipt Buy(const std::string& product, std::string* error = nullptr) {
        // Stays default-constructed unless the success callback runs, which is what makes an empty
        // TransactionId or ReceiptJson the sign of a failed purchase.
        StoreReceipt receipt;
        store.Buy(product, [&](const StoreReceipt& r) { receipt = r; },
                  [&](const std::string& e) {
                      if (error != nullptr) *error = e;
                  });
        // The callbacks refer to the local receipt and to the error parameter, so they have to run
        // before this method returns.
        queue.Drain();
        return receipt;
    }
    // Declared before the store because members are built in declaration order and the store's
    // constructor takes the queue. Destruction runs the other way, so the store goes while its
    // queue still exists.
    Engine::MainThreadQueue queue;
    DevelopmentStore store;
};

// Keeps the order and any duplicates of the receipts, so comparing two results checks the sequence
// as well as which purchases are there.
std::vector<std::string> TransactionIds(const std::vector<StoreReceipt>& receipts) {
    std::vector<std::string> ids;
    for (const StoreReceipt& r : receipts) ids.push_back(r.TransactionId);
    return ids;
}

TEST(DevelopmentStoreTest, ReceiptsVerifyWithTheMatchingPublicKeyOnly) {
    auto keys = Backend::Economy::DevelopmentReceiptVerifier::GenerateKeys();
    auto otherKeys = Backend::Economy::DevelopmentReceiptVerifier::GenerateKeys();
    Engine::MainThreadQueue queue;
    DevelopmentStore store({keys.SecretKeyHex, "com.umbrak.test", {}}, queue);
    // An optional tells "not answered yet" from "answered with false": the first check below only
    // asks whether it holds a value, the one after the drain compares that value.
    std::optional<bool> initialized;
    store.Initialize({{"rubies_small", "€0.99"}}, [&](bool ok, const std::string&) { initialized = ok; });
    EXPECT_FALSE(initialized);  // answered later, on the main thread
    queue.Drain();
    ASSERT_EQ(initialized, true);
    EXPECT_EQ(store.LocalizedPrice("rubies_small"), "€0.99");
    EXPECT_EQ(store.LocalizedPrice("unknown"), "");

    std::vector<StoreReceipt> receipts;
    std::vector<std::string> errors;
    // Three requests wait for one drain: the two for the known product give two receipts with
    // different orders, the unknown one gives the single error.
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
    // The default of -1 makes a missing field fail here instead of passing for 0.
    EXPECT_EQ(receipt.value("purchaseState", -1), 0);
    Backend::Economy::DevelopmentReceiptVerifier verifier(keys.PublicKeyHex);
    EXPECT_TRUE(verifier.Verify(receipts[0].ReceiptJson, receipts[0].Signature).Ok());
    std::string tampered = receipts[0].ReceiptJson;
    // Both names are 12 characters long, so the JSON stays well formed and only the product
    // differs from what was signed.
    tampered.replace(tampered.find("rubies_small"), 12, "rubies_large");
    EXPECT_FALSE(verifier.Verify(tampered, receipts[0].Signature).Ok());
    // Here the receipt and signature are untouched and only the key pair differs, so a verifier
    // must be tied to the key it was given.
    EXPECT_FALSE(Backend::Economy::DevelopmentReceiptVerifier(otherKeys.PublicKeyHex)
                     .Verify(receipts[0].ReceiptJson, receipts[0].Signature)
                     .Ok());
}

TEST(DevelopmentStoreTest, WithoutAValidKeyNothingCanBeBought) {
    // "abc" is made of hex digits but is 3 long instead of 128; "zz" fails on both length and
    // digits. Each must turn the store off with an explanation rather than let it start.
    for (const char* key : {"", "abc", "zz"}) {
        Engine::MainThreadQueue queue;
        DevelopmentStore store({key, "p", {}}, queue);
        std::string initError;
        store.Initialize({{"x", "1"}}, [&](bool, const std::string& e) { initError = e; });
        std::string buyError;
        // Asked before the drain, so before the store's start has been answered. The success
        // callback is null because no receipt may come out of this purchase; the refusal has to
        // arrive through the error callback.
        store.Buy("x", nullptr, [&](const std::string& e) { buyError = e; });
        queue.Drain();
        EXPECT_FALSE(store.IsInitialized()) << key;
        EXPECT_FALSE(initError.empty()) << key;
        EXPECT_FALSE(buyError.empty()) << key;
        // A missing key is a setting left out, a malformed one a mistake: the log says which.
        const std::string expected = *key == '\0' ? "no development receipt signing key is configured" : "not 128 hex digits";
        EXPECT_NE(initError.find(expected), std::string::npos) << key << ": " << initError;
        EXPECT_NE(initError.find("real-money purchases are off"), std::string::npos) << initError;
    }
}

TEST(DevelopmentStoreTest, UnfinishedPurchasesSurviveARestartUntilFinished) {
    UmbrakTesting::TempDirectory dir;
    const auto keys = Backend::Economy::DevelopmentReceiptVerifier::GenerateKeys();
    const std::filesystem::path file = dir.Path() / DevelopmentStore::DefaultPurchasesFileName;
    std::vector<StoreReceipt> bought;
    {
        StoreRun first(keys.SecretKeyHex, file);
        // The same product is bought twice with another in between, so finishing and reloading
        // must go by transaction id; going by product would mix up the first and third purchase.
        for (const char* product : {"rubies_small", "gems", "rubies_small"}) bought.push_back(first.Buy(product));
        for (const StoreReceipt& r : bought) {
            EXPECT_EQ(nlohmann::json::parse(r.ReceiptJson).value("orderId", ""), r.TransactionId);
        }
        EXPECT_EQ(TransactionIds(first.store.UnfinishedPurchases()), TransactionIds(bought)) << "oldest first";
        first.store.FinishPurchase(bought[1].TransactionId);
        // An id the store never issued must leave the list alone: after finishing index 1,
        // purchases 0 and 2 remain, and the second run checks for exactly those.
        first.store.FinishPurchase("DEV.unknown");
    }

    std::vector<StoreReceipt> handedOver;
    StoreRun second(keys.SecretKeyHex, file, &handedOver);
    const std::vector<StoreReceipt> kept = second.store.UnfinishedPurchases();
    // Stops the test on a mismatch, because the loop below pairs the entries of kept with fixed
    // positions in bought.
    ASSERT_EQ(TransactionIds(kept), TransactionIds({bought[0], bought[2]}));
    EXPECT_EQ(TransactionIds(handedOver), TransactionIds(kept)) << "handed over once the store is up";
    Backend::Economy::DevelopmentReceiptVerifier verifier(keys.PublicKeyHex);
    for (size_t i = 0; i < kept.size(); ++i) {
        // Purchase 1 was finished, so kept[0] matches bought[0] and kept[1] matches bought[2].
        const StoreReceipt& original = bought[i == 0 ? 0 : 2];
        EXPECT_EQ(kept[i].ProductId, original.ProductId);
        // The text must come back character for character, since the signature was made over it;
        // parsing and writing it anew could change it and make verification fail.
        EXPECT_EQ(kept[i].ReceiptJson, original.ReceiptJson);
        EXPECT_EQ(kept[i].Signature, original.Signature);
        EXPECT_TRUE(verifier.Verify(kept[i].ReceiptJson, kept[i].Signature).Ok());
    }
    // kept is a copy of the store's list, so finishing purchases does not disturb the vector being
    // walked.
    for (const StoreReceipt& r : kept) second.store.FinishPurchase(r.TransactionId);

    handedOver.clear();
    // The second run is still alive at this point, so the finished purchases must have left the
    // file when FinishPurchase was called, not when the store is destroyed.
    StoreRun third(keys.SecretKeyHex, file, &handedOver);
    EXPECT_TRUE(third.store.UnfinishedPurchases().empty());
    EXPECT_TRUE(handedOver.empty());
}

TEST(DevelopmentStoreTest, ADamagedPurchasesFileIsReadAsNoneWithAWarning) {
    UmbrakTesting::TempDirectory dir;
    const auto keys = Backend::Economy::DevelopmentReceiptVerifier::GenerateKeys();
    const std::filesystem::path file = dir.Path() / DevelopmentStore::DefaultPurchasesFileName;
    std::string whole;
    {
        // A real purchase produces a valid file, whose text supplies both the version cut in half
        // and the good entry used at the end.
        StoreRun run(keys.SecretKeyHex, file);
        run.Buy("gems");
        std::ifstream in(file);
        whole.assign(std::istreambuf_iterator<char>(in), {});
    }
    struct Case {
        const char* name;
        std::string content;
    };
    const Case cases[] = {
        {"cut short", whole.substr(0, whole.size() / 2)},
        {"not JSON", "purchases: none"},
        {"a list", "[]"},
        {"no purchases", R"({"version":1})"},
        {"purchases not a list", R"({"version":1,"purchases":{"a":1}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The temporary stream closes at the end of this statement, so the damaged content is on
        // disk before the store opens the file.
        std::ofstream(file, std::ios::trunc) << c.content;
        // Has to exist before the run is built, because the warning is logged while the store is
        // being set up.
        Engine::ScopedLogCapture log;
        StoreRun run(keys.SecretKeyHex, file);
        EXPECT_TRUE(run.store.UnfinishedPurchases().empty());
        EXPECT_EQ(log.CountContaining("are unreadable; starting with none"), 1u);
        const StoreReceipt bought = run.Buy("rubies_small");
        ASSERT_FALSE(bought.TransactionId.empty()) << "the store still sells";
        // Opens another store on the file while the first is still alive. The temporary run lasts
        // to the end of the expression, long enough for its list to be turned into ids.
        EXPECT_EQ(TransactionIds(StoreRun(keys.SecretKeyHex, file).store.UnfinishedPurchases()),
                  std::vector<std::string>{bought.TransactionId})
            << "the next purchase writes a sound file";
    }

    // Entries that cannot be a receipt are left out; the others are kept.
    const auto good = nlohmann::json::parse(whole)["purchases"][0];
    // Of the three entries, the number 7 is no object and the last one has ids but neither receipt
    // text nor signature. Those two are the "2 unreadable entries" in the log, and only the good
    // one is loaded.
    nlohmann::json partial = {{"version", 1},
                              {"purchases", {good, 7, {{"transactionId", "DEV.x"}, {"productId", "gems"}}}}};
    std::ofstream(file, std::ios::trunc) << partial.dump();
    Engine::ScopedLogCapture log;
    StoreRun run(keys.SecretKeyHex, file);
    EXPECT_EQ(TransactionIds(run.store.UnfinishedPurchases()),
              std::vector<std::string>{good.value("transactionId", "")});
    EXPECT_EQ(log.CountContaining("2 unreadable entries skipped"), 1u);
}

TEST(DevelopmentStoreTest, APurchaseThatCannotBeRecordedFailsAndHandsOutNoReceipt) {
    UmbrakTesting::TempDirectory dir;
    const auto keys = Backend::Economy::DevelopmentReceiptVerifier::GenerateKeys();
    // A path below a regular file cannot be created whatever rights the user has, so the write
    // fails even when the tests run as root.
    std::ofstream(dir.Path() / "not-a-folder") << "x";
    Engine::ScopedLogCapture log;
    StoreRun run(keys.SecretKeyHex, dir.Path() / "not-a-folder" / DevelopmentStore::DefaultPurchasesFileName);
    // The start must succeed even though the file's folder cannot exist; the trouble shows only
    // when a purchase has to be written.
    ASSERT_TRUE(run.store.IsInitialized());
    std::string error;
    const StoreReceipt receipt = run.Buy("gems", &error);
    EXPECT_TRUE(receipt.ReceiptJson.empty());
    EXPECT_EQ(error, "the purchase could not be recorded");
    // The failed purchase must not stay in memory either, or it would be listed as unfinished
    // although the buyer was told it failed.
    EXPECT_TRUE(run.store.UnfinishedPurchases().empty());
    EXPECT_EQ(log.CountContaining("purchase of gems not recorded"), 1u);
}

TEST(DevelopmentIdentityTest, TokensAreAcceptedByTheServersVerifierForTheirProviderAndKey) {
    using Backend::Storage::IdentityProvider;
    // Kind is the provider the token is made for and CheckedAs the one the server is asked to
    // check it against. Each refused case differs from an accepted one in a single respect, either
    // the provider or the key.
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
        // Value is read only after Ok, since a refused token carries no identity to compare.
        if (verified.Ok()) {
            EXPECT_EQ(verified.Value().ExternalId, "fb-123");
            EXPECT_EQ(verified.Value().Email, "lilith@example.org");
        }
    }
}

TEST(DevelopmentIdentityTest, ExpiredTokensAreRefusedAndAnUnconfiguredProviderFails) {
    Backend::SystemClock clock;
    // The expiry in Unix seconds, one minute back: with the clock at 1000 it would be 940.
    // Provider and key both match in the check below, which leaves the expiry as the only ground
    // for refusal.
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
    // The success callback is null because this sign-in must end in the error callback and leave
    // the provider signed out.
    unconfigured.SignIn(nullptr, [&](const std::string& e) { error = e; });
    queue.Drain();
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(unconfigured.IsSignedIn());
}

}  // namespace
}  // namespace Platform
