// StoreScene: the shared economy scene for the wallet and store suites, with real-money
// purchases — the development store signing receipts with keys the backend verifies, and two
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
        platformStore = std::make_unique<Platform::DevelopmentStore>(
            Platform::DevelopmentStoreSettings{keys.SecretKeyHex}, app->MainThread());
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

    Backend::Economy::DevelopmentReceiptKeys keys;
    std::unique_ptr<Platform::DevelopmentStore> platformStore;
    CountingManaScheduler manaScheduler;
};

}  // namespace Economy::Testing
