// StoreScene: the shared economy scene for the wallet and store suites, with real-money
// purchases — the development store signing receipts with keys the backend verifies (its
// unfinished purchases in a file of the scene's directory, so a restart has them), and two
// products configured (one the backend sells for real money, one it does not).
//
// The one stand-in is the mana-full scheduler: the notifications manager lives in another
// library, and the wallet only has to call it.
#pragma once

#include "backend/core/economy/DevelopmentReceiptVerifier.h"
#include "economy/store/StoreSettings.h"
#include "platform/DevelopmentStore.h"
#include "tests/support/EconomyScene.h"

namespace Economy::Testing {

class CountingManaScheduler : public IManaFullScheduler {
public:
    int Calls = 0;
    void ScheduleManaFull() override { ++Calls; }
};

class StoreScene : public GameTesting::EconomyScene {
protected:
    StoreScene() : keys(Backend::Economy::DevelopmentReceiptVerifier::GenerateKeys()) {}

    void ConfigureBackend(InGameData::EmbeddedBackendOptions& options) override {
        options.Settings.Economy.DevelopmentReceiptPublicKey = keys.PublicKeyHex;
    }
    void AddComponents(Engine::Scene&) override {
        Platform::DevelopmentStoreSettings store;
        store.SecretKeyHex = noStoreKey ? std::string() : storeSecretKey.empty() ? keys.SecretKeyHex : storeSecretKey;
        store.PurchasesFile = PurchasesFile();
        platformStore = std::make_unique<Platform::DevelopmentStore>(std::move(store), app->MainThread());
        IAPItemData products;
        products.items.push_back({"ru_0", "ru_0", "Consumable", "$0.99"});
        products.items.push_back({"go_0", "go_0", "Consumable", "$0.19"});  // not a real-money item
        economyManager->SetIAPItemData(products);
    }
    void OnEndProcess() override { platformStore.reset(); }  // it posts to the app's queue
    void Register(Engine::WaspContainer& c) override {
        c.SetValue<Platform::IPlatformStore>(platformStore.get());
        c.SetValue<IManaFullScheduler>(&manaScheduler);
    }

    // A real-money purchase run to its answer and, on success, the wallet's reload after it.
    struct RealMoneyAnswer {
        bool done = false;
        std::string success, error;
    };
    RealMoneyAnswer BuyForRealMoney(const std::string& itemId) {
        auto answer = std::make_shared<RealMoneyAnswer>();
        const int updatesBefore = inventoryUpdates;
        economyManager->PurchaseRealMoneyItem(
            itemId,
            [answer](const std::string& id) {
                answer->done = true;
                answer->success = id;
            },
            [answer](const std::string& e) {
                answer->done = true;
                answer->error = e;
            });
        Pump([&] { return answer->done && (answer->success.empty() || inventoryUpdates > updatesBefore); });
        return *answer;
    }

    std::filesystem::path PurchasesFile() const {
        return directory.Path() / Platform::DevelopmentStore::DefaultPurchasesFileName;
    }

    Backend::Economy::DevelopmentReceiptKeys keys;
    // Set before a start: the store signs with this key instead (one the backend does not hold).
    std::string storeSecretKey;
    // Set before a start: the store has no key at all (a game against a server without one).
    bool noStoreKey = false;
    std::unique_ptr<Platform::DevelopmentStore> platformStore;
    CountingManaScheduler manaScheduler;
};

}  // namespace Economy::Testing
