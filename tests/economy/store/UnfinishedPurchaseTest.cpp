// Real-money purchases whose validation did not come back: the receipt stays unfinished in the
// development store's file, is sent again at the next start or a minute later, and is granted
// exactly once — against the real embedded backend on its SQLite file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/economy/store/StoreScene.h"

namespace Economy {
namespace {

using Backend::Economy::DevelopmentReceiptVerifier;
using InGameData::HeadlessUIMessageManager;
using Testing::StoreScene;

// Runs real-money purchases through StoreScene while the transport fails, drops or holds the
// validation call, then checks what stays unfinished and what the wallet gains. A restart is
// NewProcess() followed by Start(): the purchases file and the backend's data carry over, while
// the operation, popup and purchase counts begin again. How often this operation name occurs tells
// whether a receipt was sent, and the rubies, announcements and popups tell what came of it. Store
// keys and leftover receipts are read when the store is built, so tests set them before the start
// that should see them.
constexpr const char* Validate = "Client/ValidateGooglePlayPurchase";

class UnfinishedPurchaseTest : public StoreScene {
protected:
    // `from` is a position in the operation log, so a caller can count just the calls made after a
    // point it noted. Requests that the transport fails are counted too, which is why a failed
    // purchase followed by one retry gives 2.
    size_t Validations(size_t from = 0) const {
        const std::vector<std::string> ops = OperationsSince(from);
        return static_cast<size_t>(std::count(ops.begin(), ops.end(), Validate));
    }
    size_t ErrorPopups() const {
        const auto& history = messages->History();
        return static_cast<size_t>(std::count_if(history.begin(), history.end(), [](const auto& shown) {
            return shown.Kind == HeadlessUIMessageManager::ShownKind::Error;
        }));
    }
    // The reload that follows a settled receipt: no receipt left unfinished and the inventory
    // loaded again after the start's own load.
    bool SettledAndReloaded() const { return platformStore->UnfinishedPurchases().empty() && inventoryUpdates >= 2; }

    // A Play receipt as a store signs it (`secretKey`: the scene's own by default).
    Platform::StoreReceipt Receipt(const std::string& orderId, const std::string& productId, int state = 0,
                                   const std::string& secretKey = {}) const {
        Platform::StoreReceipt receipt;
        receipt.ProductId = productId;
        receipt.TransactionId = orderId;
        // `state` becomes purchaseState; the cases below use 0 for a completed purchase, 1 for a
        // cancelled one and 2 for a pending one. The token is derived from the order id, so
        // receipts with different orders differ in both.
        receipt.ReceiptJson = nlohmann::json{{"orderId", orderId},     {"packageName", "com.umbrak.game"},
                                             {"productId", productId}, {"purchaseTime", 1772443800000},
                                             {"purchaseState", state}, {"purchaseToken", "token-" + orderId}}
                                  .dump();
        // The signature covers the exact text stored in ReceiptJson. Serialising the JSON a second
        // time for signing, or editing the text afterwards, could make the two disagree.
        receipt.Signature =
            DevelopmentReceiptVerifier::Sign(secretKey.empty() ? keys.SecretKeyHex : secretKey, receipt.ReceiptJson);
        return receipt;
    }
    // What an earlier run left unfinished, in the development store's file format.
    void LeaveUnfinished(const std::vector<Platform::StoreReceipt>& receipts) const {
        nlohmann::json list = nlohmann::json::array();
        for (const Platform::StoreReceipt& r : receipts)
            list.push_back({{"transactionId", r.TransactionId},
                            {"productId", r.ProductId},
                            {"receiptJson", r.ReceiptJson},
                            {"signature", r.Signature}});
        // This replaces the whole file, including anything the running store wrote there. The
        // temporary stream closes at the end of the statement, so the content is on disk before
        // the next start reads it.
        std::ofstream(PurchasesFile()) << nlohmann::json{{"version", 1}, {"purchases", list}}.dump();
    }
};

TEST_F(UnfinishedPurchaseTest, AValidationWithoutAnAnswerIsGrantedOnceAfterARestart) {
    struct Case {
        const char* name;
        const char* device;
        std::function<void(InGameData::FaultInjectingTransport&)> fault;
        bool grantedAtOnce;  // the backend granted, only its answer was lost
    };
    const Case cases[] = {
        {"the request never arrived", "fail-device", [](auto& f) { f.FailNext(1); }, false},
        {"the answer to the grant was lost", "drop-device", [](auto& f) { f.DropNext(1); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewProcess();
        Start(c.device);
        const int rubiesBefore = wallet->Ruby();
        // The fault is set only after Start(), so that it hits the validation and not the login or
        // the first loads.
        c.fault(*faults);
        RealMoneyAnswer answer = BuyForRealMoney("ru_0");
        EXPECT_TRUE(answer.success.empty());
        // rfind with position 0 tests for a prefix, so the rest of the message may vary with the
        // kind of fault.
        EXPECT_EQ(answer.error.rfind("IAP Error: ", 0), 0u) << answer.error;
        EXPECT_EQ(ErrorPopups(), 1u) << "the player sees the failure as before";
        ASSERT_EQ(platformStore->UnfinishedPurchases().size(), 1u) << "the paid receipt is kept";
        EXPECT_EQ(Currency("RU"), rubiesBefore);

        NewProcess();
        Start(c.device);
        ASSERT_TRUE(RunUntil([&] { return SettledAndReloaded(); }));
        // Both cases end with the same 100 rubies by different ways. When the request never
        // arrived, this start's resend makes the grant. When only the answer was lost, the grant
        // is from the first run, and the resend is recognised as a repeat and merely finishes the
        // receipt.
        EXPECT_EQ(wallet->Ruby(), rubiesBefore + 100) << "granted exactly once";
        EXPECT_EQ(Validations(), 1u);
        EXPECT_EQ(ErrorPopups(), 0u) << "the late grant is no error";
        EXPECT_EQ(PurchaseCount(), c.grantedAtOnce ? 0 : 1) << "a grant made by this start is announced";
        EXPECT_EQ(log.CountContaining("was granted before; finished"), c.grantedAtOnce ? 1u : 0u);

        NewProcess();
        Start(c.device);
        Settle();
        EXPECT_EQ(Validations(), 0u) << "a finished purchase is not sent again";
        EXPECT_EQ(wallet->Ruby(), rubiesBefore + 100);
        // The captured log outlives NewProcess(), so it is emptied here to keep one case's lines
        // out of the next case's counts.
        log.Clear();
    }
}

TEST_F(UnfinishedPurchaseTest, AnUnfinishedReceiptIsSentAgainAMinuteLaterWhileTheGameRuns) {
    Start();
    faults->FailNext(1);
    ASSERT_FALSE(BuyForRealMoney("ru_0").error.empty());
    ASSERT_EQ(Validations(), 1u);

    // Stops 10 seconds short of the retry interval. The 20 seconds below then end 10 seconds past
    // it, so the single resend must fall between the two checks.
    driver->RunFor(EconomyManager::UnfinishedRetrySeconds - 10);
    EXPECT_EQ(Validations(), 1u) << "not sent again at once";
    EXPECT_EQ(wallet->Ruby(), 100);

    driver->RunFor(20);
    ASSERT_TRUE(RunUntil([&] { return SettledAndReloaded(); }));
    EXPECT_EQ(Validations(), 2u);
    EXPECT_EQ(wallet->Ruby(), 200);
    EXPECT_EQ(Purchases("ru_0"), 1);
    EXPECT_EQ(ErrorPopups(), 1u) << "only the live failure was shown";

    // Only operations after this position count from here on. Two further retry intervals pass
    // without a validation, which shows that a settled receipt also leaves the retry.
    const size_t before = faults->Operations().size();
    driver->RunFor(2 * EconomyManager::UnfinishedRetrySeconds);
    Settle();
    EXPECT_EQ(Validations(before), 0u);
}

TEST_F(UnfinishedPurchaseTest, AReceiptOnItsWayIsNotSentASecondTime) {
    Start();
    faults->Hold();
    auto answer = std::make_shared<RealMoneyAnswer>();
    // Called directly instead of through BuyForRealMoney(), which pumps until an answer comes and
    // could not return while the transport holds the request. The callbacks share ownership of
    // `answer`, so it lives as long as they do.
    economyManager->PurchaseRealMoneyItem(
        "ru_0", [answer](const std::string& id) { answer->success = id; },
        [answer](const std::string& e) { answer->error = e; });
    driver->Frame();  // the store's receipt arrives and goes to the backend, which holds it
    // The retry interval must start with the request already held; otherwise the test would not
    // show that a receipt in flight is skipped.
    faults->WaitUntilHeld(1);
    driver->RunFor(EconomyManager::UnfinishedRetrySeconds + 5);  // the retry comes round meanwhile
    faults->Release();
    ASSERT_TRUE(RunUntil([&] { return !answer->success.empty() && SettledAndReloaded(); })) << answer->error;
    Settle();
    EXPECT_EQ(Validations(), 1u);
    EXPECT_EQ(wallet->Ruby(), 200);
    EXPECT_EQ(PurchaseCount(), 1);
}

TEST_F(UnfinishedPurchaseTest, AnEarlierRunsReceiptIsSettledByWhatTheBackendAnswers) {
    const auto wrongKeys = DevelopmentReceiptVerifier::GenerateKeys();
    struct Case {
        const char* name;
        Platform::StoreReceipt receipt;
        bool finished;
        int rubiesAdded;
        const char* logged;
    };
    // A verdict on the receipt itself, granted or refused, finishes it. The go_0 case differs: the
    // game lists that product, but the backend has no matching real-money item, so the receipt
    // stays in the file for a later try.
    const Case cases[] = {
        {"a good receipt", Receipt("DEV.good", "ru_0"), true, 100, "DEV.good of ru_0 granted"},
        {"signed with a key the backend does not hold", Receipt("DEV.forged", "ru_0", 0, wrongKeys.SecretKeyHex), true,
         0, "refused by the backend (InvalidReceipt"},
        {"a cancelled purchase", Receipt("DEV.cancelled", "ru_0", 1), true, 0,
         "refused by the backend (ReceiptCancelled"},
        {"a pending purchase", Receipt("DEV.pending", "ru_0", 2), true, 0, "refused by the backend (InvalidReceipt"},
        {"a product the backend does not sell for real money", Receipt("DEV.unsold", "go_0"), false, 0,
         "not validated (NoMatchingCatalogItemForReceipt); it is sent again later"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewProcess();
        Start();
        // Rubies carry over from case to case, so each one measures from its own baseline: the
        // good receipt raises 100 to 200, and the later cases start from 200.
        const int rubiesBefore = wallet->Ruby();
        LeaveUnfinished({c.receipt});
        // Two cases expect the same InvalidReceipt text, so an uncleared log would already contain
        // the line that the wait below counts.
        log.Clear();

        NewProcess();
        Start();
        ASSERT_TRUE(RunUntil([&] { return log.CountContaining(c.logged) == 1; }));
        // Only a grant is followed by an inventory reload, so the other cases wait for the log
        // line alone.
        if (c.rubiesAdded > 0) {
            ASSERT_TRUE(RunUntil([&] { return SettledAndReloaded(); }));
        }
        EXPECT_EQ(platformStore->UnfinishedPurchases().size(), c.finished ? 0u : 1u);
        EXPECT_EQ(wallet->Ruby(), rubiesBefore + c.rubiesAdded);
        EXPECT_EQ(PurchaseCount(), c.rubiesAdded > 0 ? 1 : 0);
        EXPECT_EQ(ErrorPopups(), 0u) << "nothing the player waits for";
        // The go_0 receipt is still unfinished at this point. Left in the file, it would be sent
        // again by the first Start() of any case placed after it.
        std::filesystem::remove(PurchasesFile());
    }
}

TEST_F(UnfinishedPurchaseTest, ALiveReceiptTheBackendRefusesForGoodIsFinishedWithoutAGrant) {
    // The backend keeps the public key of the scene's own pair, so a receipt signed with this
    // fresh key fails verification. It has to be set before Start(), where the store is built with
    // it.
    storeSecretKey = DevelopmentReceiptVerifier::GenerateKeys().SecretKeyHex;
    NewProcess();
    Start();
    RealMoneyAnswer answer = BuyForRealMoney("ru_0");
    EXPECT_EQ(answer.error, "IAP Error: InvalidReceipt");
    EXPECT_EQ(ErrorPopups(), 1u);
    EXPECT_TRUE(platformStore->UnfinishedPurchases().empty());
    EXPECT_EQ(log.CountContaining("refused by the backend (InvalidReceipt"), 1u);

    // Passes one full retry interval to show that the refused receipt is not sent again; the
    // single validation is the live one.
    driver->RunFor(EconomyManager::UnfinishedRetrySeconds + 5);
    Settle();
    EXPECT_EQ(Validations(), 1u);
    EXPECT_EQ(wallet->Ruby(), 100);
    EXPECT_TRUE(purchases.empty());
}

// Against a server without UMBRAK_DEV_STORE_KEY the development store has no key: a warning
// that says what it means and how to turn purchases on, no error, and the rest of the store works.
TEST_F(UnfinishedPurchaseTest, AStoreWithoutItsKeyIsAWarningThatNamesTheSetting) {
    noStoreKey = true;
    NewProcess();
    Start();
    Settle();
    // Matching lines are counted by level, so the test fails if the message is missing, is written
    // twice or comes as an error.
    size_t warnings = 0, errors = 0;
    for (const auto& line : log.Lines()) {
        if (line.text.find("Real-money purchases are off against this server (set UMBRAK_DEV_STORE_KEY, see "
                           "`umbrak-server dev-keys`): ") == std::string::npos)
            continue;
        warnings += line.level == Engine::LogLevel::Warning ? 1 : 0;
        errors += line.level == Engine::LogLevel::Error ? 1 : 0;
    }
    EXPECT_EQ(warnings, 1u);
    EXPECT_EQ(errors, 0u);
    EXPECT_EQ(log.CountContaining("could not start"), 0u);
    EXPECT_NE(economyManager->Store(), nullptr) << "the store itself loads";
    // A purchase without a key must still call the error callback; BuyForRealMoney() waits for an
    // answer, so silence would stall the test here.
    EXPECT_FALSE(BuyForRealMoney("ru_0").error.empty());
}

}  // namespace
}  // namespace Economy
