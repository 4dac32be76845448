// EconomyScene: the economy in a headless game scene against the real backend — the game's
// backend client on the embedded backend (a fresh SQLite file, the shipped content imported at a
// fixed date), the data pipeline loading the shipped title, the wallet, the economy manager, the
// headless popup manager and the development store, wired through a scene container as the game
// wires them.
//
// The one stand-in is the mana-full scheduler: the notifications manager lives in another
// library, and the wallet only has to call it.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "backend/core/Clock.h"
#include "backend/core/economy/DevelopmentReceiptVerifier.h"
#include "data/backend/BackendClient.h"
#include "data/backend/EmbeddedTransport.h"
#include "data/backend/FaultInjectingTransport.h"
#include "data/messages/HeadlessUIMessageManager.h"
#include "data/pipeline/BackendClientDataBackend.h"
#include "data/pipeline/DataReaderPlayFab.h"
#include "data/pipeline/DataWriterPlayFab.h"
#include "data/pipeline/GameDataManager.h"
#include "economy/store/EconomyManager.h"
#include "economy/store/StoreSettings.h"
#include "economy/wallet/PlayerWallet.h"
#include "engine/core/Application.h"
#include "engine/core/CaptureLogger.h"
#include "engine/core/Injector.h"
#include "engine/core/WaspContainer.h"
#include "engine/headless/HeadlessDriver.h"
#include "gameplay/clock/GameTurnManager.h"
#include "platform/DevelopmentStore.h"
#include "tests/data/backend/ClientTestSupport.h"

namespace Economy::Testing {

// The content's schedule starts at the import; the backend's clock stays there.
inline const Utility::DateTime ImportDate(2026, 3, 2, 9, 30);

class CountingManaScheduler : public IManaFullScheduler {
public:
    int Calls = 0;
    void ScheduleManaFull() override { ++Calls; }
};

class EconomyScene;

class EconomyContext : public Engine::WaspSceneContainer {
public:
    explicit EconomyContext(EconomyScene& scene) : scene(scene) {}

protected:
    void SetContainer() override;

private:
    EconomyScene& scene;
};

class EconomyScene : public ::testing::Test {
protected:
    EconomyScene() : clock(ImportDate), keys(Backend::Economy::DevelopmentReceiptVerifier::GenerateKeys()) {}

    void SetUp() override {
        InGameData::EmbeddedBackendOptions options;
        options.DataDir = directory.Path() / "data";
        options.Settings.RateLimitPerMinute = 0;
        options.Settings.Economy.DevelopmentReceiptPublicKey = keys.PublicKeyHex;
        options.ClockOverride = &clock;
        auto faulty = std::make_unique<InGameData::FaultInjectingTransport>(
            std::make_unique<InGameData::EmbeddedTransport>(options));
        faults = faulty.get();

        app = std::make_unique<Engine::Application>();
        driver = std::make_unique<Engine::HeadlessDriver>(*app);
        client = std::make_unique<InGameData::BackendClient>(std::move(faulty), app->MainThread());
        dataBackend = std::make_unique<InGameData::BackendClientDataBackend>(*client);
        platformStore =
            std::make_unique<Platform::DevelopmentStore>(Platform::DevelopmentStoreSettings{keys.SecretKeyHex}, app->MainThread());
        playerManager = std::make_unique<Gameplay::PlayerManager>();

        app->Scenes().AddScene("game", [this](Engine::Scene& s) {
            auto& context = s.CreateObject("Context");
            context.AddComponent<EconomyContext>(*this);
            reader = &context.AddComponent<InGameData::DataReaderPlayFab>();
            writer = &context.AddComponent<InGameData::DataWriterPlayFab>();
            dataManager = &context.AddComponent<InGameData::GameDataManager>();
            messages = &context.AddComponent<InGameData::HeadlessUIMessageManager>();
            auto& economyObject = s.CreateObject("Economy");
            wallet = &economyObject.AddComponent<PlayerWallet>();
            economy = &economyObject.AddComponent<EconomyManager>();
            IAPItemData products;
            products.items.push_back({"ru_0", "ru_0", "Consumable", "$0.99"});
            products.items.push_back({"go_0", "go_0", "Consumable", "$0.19"});  // not a real-money item
            economy->SetIAPItemData(products);
            s.CreateObject("Injector").AddComponent<Engine::InjectSceneOnAwake>();
        });
        app->Boot(0);
        gameplayEvents.Inject(*dataManager);
        playerManager->Inject(*dataManager, gameplayEvents);
        wallet->OnPlayerInventoryUpdated.Add([this] { ++inventoryUpdates; });
        economy->OnStoreLoaded.Add([this] { ++storeLoads; });
        economy->OnItemPurchased.Add([this](const PurchaseResults& r) { purchases.push_back(r); });
    }

    void TearDown() override {
        // The client first: its worker posts into the application's queue.
        client.reset();
        driver.reset();
        app.reset();
        Gameplay::GameTurnManager::ClearEvents();
        Gameplay::GameTurnManager::GameClockState = Gameplay::GameClockStates::stopped;
        InGameData::PlayerObjects::SessionScore = 0;
    }

    void LogIn(const std::string& deviceId = "economy-device") {
        InGameData::Testing::Outcome<InGameData::LoginResult> login;
        InGameData::LoginWithAndroidDeviceIDRequest request;
        request.AndroidDeviceId = deviceId;
        request.CreateAccount = true;
        client->LoginWithAndroidDeviceID(request, login.OnSuccess(), login.OnError());
        Pump([&] { return login.Done(); });
        ASSERT_TRUE(login.Value) << (login.Error ? login.Error->ErrorMessage : "");
    }

    // The login flow: the session, the three reads, then frames until the wallet holds the
    // inventory and the store has loaded.
    void LogInAndLoad() {
        LogIn();
        reader->ReadStartingDate();
        reader->ReadMetaData();
        reader->ReadPlayerGameData();
        RunUntil([&] { return economy->Store() != nullptr; });
        ASSERT_TRUE(dataManager->FinishedLoading());
        ASSERT_TRUE(wallet->InventoryLoaded());
        ASSERT_NE(economy->Store(), nullptr) << "the store did not load";
    }

    // Frames (virtual time) until `done`, waiting for the backend's worker between them.
    void RunUntil(const std::function<bool()>& done) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(5);
        while (!done() && std::chrono::steady_clock::now() < giveUp) {
            driver->Frame();
            if (app->MainThread().Pending() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // Backend answers without frames, so no game time passes (mana regeneration stays put).
    void Pump(const std::function<bool()>& done) { InGameData::Testing::PumpUntil(app->MainThread(), done); }

    // The operations that reached the backend since `from`.
    std::vector<std::string> OperationsSince(size_t from) const {
        std::vector<std::string> all = faults->Operations();
        return {all.begin() + static_cast<long>(std::min(from, all.size())), all.end()};
    }

    // A wallet or purchase call run to its answer: its error text, empty on success.
    struct Answer {
        bool done = false;
        bool ok = false;
        std::string error;
    };
    Answer RunWallet(const std::function<void(PlayerWallet::SuccessHandler, PlayerWallet::ErrorHandler)>& start) {
        auto answer = std::make_shared<Answer>();
        start([answer] { answer->done = answer->ok = true; },
              [answer](const std::string& e) {
                  answer->done = true;
                  answer->error = e;
              });
        Pump([answer] { return answer->done; });
        return *answer;
    }

    // A purchase run to its answer and the wallet's reload after it.
    Answer Purchase(const std::string& itemId, const std::string& currency) {
        auto answer = std::make_shared<Answer>();
        const int updatesBefore = inventoryUpdates;
        economy->PurchaseItem(
            itemId, currency, [answer](const InGameData::PurchaseItemResult&) { answer->done = answer->ok = true; },
            [answer](const InGameData::BackendError& e) {
                answer->done = true;
                answer->error = e.ErrorMessage;
            });
        Pump([&] { return answer->done && (!answer->ok || inventoryUpdates > updatesBefore); });
        return *answer;
    }

    friend class EconomyContext;

    InGameData::Testing::TempDirectory directory;
    Backend::ManualClock clock;
    Backend::Economy::DevelopmentReceiptKeys keys;
    Engine::ScopedLogCapture log;
    InGameData::FaultInjectingTransport* faults = nullptr;
    std::unique_ptr<Engine::Application> app;
    std::unique_ptr<Engine::HeadlessDriver> driver;
    std::unique_ptr<InGameData::BackendClient> client;
    std::unique_ptr<InGameData::BackendClientDataBackend> dataBackend;
    std::unique_ptr<Platform::DevelopmentStore> platformStore;
    Gameplay::GameplayEventManager gameplayEvents;  // before the player manager, which unsubscribes from it
    std::unique_ptr<Gameplay::PlayerManager> playerManager;
    InGameData::UmbrakGameSettings gameSettings;
    CountingManaScheduler manaScheduler;

    InGameData::DataReaderPlayFab* reader = nullptr;
    InGameData::DataWriterPlayFab* writer = nullptr;
    InGameData::GameDataManager* dataManager = nullptr;
    InGameData::HeadlessUIMessageManager* messages = nullptr;
    PlayerWallet* wallet = nullptr;
    EconomyManager* economy = nullptr;

    int inventoryUpdates = 0;
    int storeLoads = 0;
    std::vector<PurchaseResults> purchases;
};

inline void EconomyContext::SetContainer() {
    SetValue<InGameData::IDataBackend>(scene.dataBackend.get());
    SetValue<InGameData::IBackendClient>(scene.client.get());
    SetValue<InGameData::DataReader>(scene.reader);
    SetValue<InGameData::DataWriter>(scene.writer);
    SetValue<InGameData::GameDataManager>(scene.dataManager);
    SetValue<Gameplay::IGameDataSource>(scene.dataManager);
    SetValue<Gameplay::IGameplayEventSource>(scene.dataManager);
    SetValue<Gameplay::IPlayerManagerData>(scene.dataManager);
    SetValue<Gameplay::PlayerManager>(scene.playerManager.get());
    SetValue<Gameplay::GameplayEventManager>(&scene.gameplayEvents);
    SetValue<InGameData::UmbrakGameSettings>(&scene.gameSettings);
    SetValue<InGameData::IUIMessageManager>(scene.messages);
    SetValue<Gameplay::IStackableMessages>(scene.messages);
    SetValue<PlayerWallet>(scene.wallet);
    SetValue<IPlayerInventory>(scene.wallet);
    SetValue<InGameData::IDemonWallet>(scene.wallet);
    SetValue<EconomyManager>(scene.economy);
    SetValue<Platform::IPlatformStore>(scene.platformStore.get());
    SetValue<IManaFullScheduler>(&scene.manaScheduler);
}

}  // namespace Economy::Testing
