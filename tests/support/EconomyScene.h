// EconomyScene: the game's main scene on the headless engine with the real economy and backend —
// the game's backend client on the embedded backend (a SQLite file in a temp directory that
// outlives each start, the shipped content imported on the first, a manual backend clock), the
// data pipeline, the event hub, the player manager, the wallet, the economy manager and the
// headless popup manager, wired through a scene container as the game wires them. A suite adds
// its own parts through the hooks; a restart (NewProcess) keeps the backend's file and clock.
//
// Test thread only (it is the scene's main thread). Run from the repository root: the backend
// imports content/ from there.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "backend/BackendHost.h"
#include "backend/api/Endpoint.h"
#include "backend/core/Clock.h"
#include "data/backend/BackendClient.h"
#include "data/backend/EmbeddedTransport.h"
#include "data/backend/FaultInjectingTransport.h"
#include "data/messages/HeadlessUIMessageManager.h"
#include "data/pipeline/BackendClientDataBackend.h"
#include "data/pipeline/DataReaderPlayFab.h"
#include "data/pipeline/DataWriterPlayFab.h"
#include "data/pipeline/GameDataManager.h"
#include "data/registries/PlayerObjects.h"
#include "economy/store/EconomyManager.h"
#include "economy/wallet/PlayerWallet.h"
#include "engine/core/Application.h"
#include "engine/core/CaptureLogger.h"
#include "engine/core/Injector.h"
#include "engine/core/Time.h"
#include "engine/core/WaspContainer.h"
#include "engine/headless/HeadlessDriver.h"
#include "gameplay/clock/GameTurnManager.h"
#include "progression/PlayerManager.h"
#include "tests/data/backend/ClientTestSupport.h"
#include "tests/support/MainSceneBasics.h"

namespace GameTesting {

// The content's schedule starts at the import; the backend's clock starts there.
inline const Utility::DateTime BackendStart(2026, 3, 2, 9, 30, 0);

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
    static constexpr const char* SecretKey = "test-secret";

    EconomyScene() : backendClock(BackendStart) {}

    void SetUp() override { NewProcess(); }
    void TearDown() override {
        EndProcess();
        host.reset();
    }

    // Hooks for a suite. The backend's options before each start's client is made:
    virtual void ConfigureBackend(InGameData::EmbeddedBackendOptions&) {}
    // The suite's scene objects, after the economy and before the injector:
    virtual void AddComponents(Engine::Scene&) {}
    // The suite's values in the scene container, after the shared ones:
    virtual void Register(Engine::WaspContainer&) {}
    // At the end of a successful Start:
    virtual void OnStarted() {}
    // First at each end of a start: the suite's parts that post to the app's queue go here.
    virtual void OnEndProcess() {}
    // Set in a suite's constructor: the scene has the clock component, and Start waits until it
    // runs live turns.
    bool withGameClock = false;

    // Everything of a running game goes; the backend's file and clock stay.
    void EndProcess() {
        OnEndProcess();
        // The client's worker posts its answers to the app's main-thread queue: it goes first.
        dataBackend.reset();
        client.reset();
        faults = nullptr;
        driver.reset();
        app.reset();
        playerManager.reset();
        gameplayEvents.reset();
        ResetGameStatics();
    }

    // A fresh start of the game on the same backend file: scene built, nothing loaded yet.
    void NewProcess() {
        EndProcess();
        app = std::make_unique<Engine::Application>();
        driver = std::make_unique<Engine::HeadlessDriver>(*app);
        InGameData::EmbeddedBackendOptions options;
        options.DataDir = directory.Path() / "data";
        options.Settings.RateLimitPerMinute = 0;
        options.Settings.SecretKey = SecretKey;
        options.ClockOverride = &backendClock;
        ConfigureBackend(options);
        auto faulty = std::make_unique<InGameData::FaultInjectingTransport>(
            std::make_unique<InGameData::EmbeddedTransport>(options));
        faults = faulty.get();
        client = std::make_unique<InGameData::BackendClient>(std::move(faulty), app->MainThread(),
                                                             InGameData::BackendClientSettings{});
        dataBackend = std::make_unique<InGameData::BackendClientDataBackend>(*client);
        playerManager = std::make_unique<Gameplay::PlayerManager>();
        gameplayEvents = std::make_unique<Gameplay::GameplayEventManager>();
        app->Scenes().AddScene("game", [this](Engine::Scene& s) {
            auto& context = s.CreateObject("Context");
            context.AddComponent<EconomyContext>(*this);
            reader = &context.AddComponent<InGameData::DataReaderPlayFab>();
            writer = &context.AddComponent<InGameData::DataWriterPlayFab>();
            dataManager = &context.AddComponent<InGameData::GameDataManager>();
            messages = &context.AddComponent<InGameData::HeadlessUIMessageManager>();
            if (withGameClock) s.CreateObject("GameTurnManager").AddComponent<Gameplay::GameTurnManager>();
            auto& economy = s.CreateObject("Economy");
            wallet = &economy.AddComponent<Economy::PlayerWallet>();
            economyManager = &economy.AddComponent<Economy::EconomyManager>();
            AddComponents(s);
            s.CreateObject("Injector").AddComponent<Engine::InjectSceneOnAwake>();
        });
        app->Boot(0);
        gameplayEvents->Inject(*dataManager);
        playerManager->Inject(*dataManager, *gameplayEvents);
        inventoryUpdates = 0;
        storeLoads = 0;
        purchases.clear();
        wallet->OnPlayerInventoryUpdated.Add([this] { ++inventoryUpdates; });
        economyManager->OnStoreLoaded.Add([this] { ++storeLoads; });
        economyManager->OnItemPurchased.Add(
            [this](const Economy::PurchaseResults& results) { purchases.push_back(results); });
    }

    // The device login (creating the account), answered without frames so no game time passes.
    void LogIn(const std::string& deviceId = "economy-device") {
        InGameData::Testing::Outcome<InGameData::LoginResult> login;
        InGameData::LoginWithAndroidDeviceIDRequest request;
        request.AndroidDeviceId = deviceId;
        request.CreateAccount = true;
        client->LoginWithAndroidDeviceID(request, login.OnSuccess(), login.OnError());
        Pump([&] { return login.Done(); });
        ASSERT_TRUE(login.Value) << "login: " << (login.Error ? login.Error->ErrorMessage : "");
        playFabId = login.Value->PlayFabId;
    }

    // The login flow: the login, then the three reads; frames until the data, the inventory and
    // the store are there (and, with the clock, it runs live).
    void Start(const std::string& deviceId = "economy-device") {
        LogIn(deviceId);
        if (HasFatalFailure()) return;
        reader->ReadStartingDate();
        reader->ReadMetaData();
        reader->ReadPlayerGameData();
        ASSERT_TRUE(RunUntil([&] { return dataManager->FinishedLoading(); })) << "the data did not load";
        ASSERT_TRUE(RunUntil([&] {
            return economyManager->Store() != nullptr && wallet->InventoryLoaded() &&
                   (!withGameClock || Gameplay::GameTurnManager::GameClockState == Gameplay::GameClockStates::running);
        })) << "the store did not load";
        OnStarted();
    }

    // Frames (of a thirtieth of a second) until `done` holds; between frames the backend's worker
    // gets real time to answer. The bound only turns a lost answer into a failure.
    bool RunUntil(const std::function<bool()>& done) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(5);
        while (!done()) {
            driver->Frame(1.0 / 30.0);
            if (done()) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (std::chrono::steady_clock::now() > giveUp) return false;
        }
        return true;
    }
    // Backend answers without frames, so no game time passes (mana regeneration stays put).
    void Pump(const std::function<bool()>& done) { InGameData::Testing::PumpUntil(app->MainThread(), done); }
    // Lets every answer in flight arrive (a few frames with real time between them).
    void Settle() {
        for (int i = 0; i < 20; ++i) {
            driver->Frame(1.0 / 30.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    // The operations that reached the backend since `from` (of this start's client).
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
    Answer RunWallet(
        const std::function<void(Economy::PlayerWallet::SuccessHandler, Economy::PlayerWallet::ErrorHandler)>& start) {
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
        economyManager->PurchaseItem(
            itemId, currency, [answer](const InGameData::PurchaseItemResult&) { answer->done = answer->ok = true; },
            [answer](const InGameData::BackendError& e) {
                answer->done = true;
                answer->error = e.ErrorMessage;
            });
        Pump([&] { return answer->done && (!answer->ok || inventoryUpdates > updatesBefore); });
        return *answer;
    }

    // An Admin or Server call (`path` as "/Server/…") on the same backend file, as an operator
    // tool or another node would make it.
    nlohmann::json OperatorCall(const std::string& path, const nlohmann::json& body) {
        if (!host) {
            Backend::BackendHostOptions options;
            options.Settings.SecretKey = SecretKey;
            options.Settings.RateLimitPerMinute = 0;
            options.ClockOverride = &backendClock;
            auto opened = Backend::BackendHost::Open(
                "sqlite:" + (directory.Path() / "data" / InGameData::EmbeddedTransport::DatabaseFile).string(),
                options);
            if (!opened.Ok()) {
                ADD_FAILURE() << opened.Error().Message;
                return {};
            }
            host = std::move(opened).Value();
        }
        const std::string text = body.dump();  // the request only views its texts
        Backend::Api::ApiRequest request;
        request.Path = path;
        request.Body = text;
        request.ClientAddress = "127.0.0.1";
        request.Headers.emplace_back("X-SecretKey", SecretKey);
        return nlohmann::json::parse(host->Endpoint().Handle(request).Body);
    }

    // The game clock reads `at` now (and moves on with the frames).
    static void GameClockAt(Utility::DateTime at) {
        Gameplay::GameTurnManager::StartingTime = at.AddSeconds(-Engine::Time::RealtimeSinceStartup());
    }

    // `count` summons of the first demon into the first slot of the first gate, as the hub
    // announces them.
    void Summon(int count) {
        InGameData::PlayerObjects* players = dataManager->playerObjects();
        ASSERT_NE(players, nullptr);
        ASSERT_FALSE(players->GatesOfHell().empty());
        ASSERT_FALSE(players->Demons().empty());
        Gameplay::Detail::GoH& gate = *players->GatesOfHell().front();
        ASSERT_FALSE(gate.SlotList().empty());
        for (int i = 0; i < count; ++i)
            gameplayEvents->RaiseOnDemonSummoned(gate, *gate.SlotList().front(), *players->Demons().front());
    }

    int Owned(const std::string& itemId) const {
        int count = 0;
        if (const auto& inventory = wallet->InventoryResult())
            for (const auto& item : inventory->Inventory) count += item.ItemId == itemId ? 1 : 0;
        return count;
    }
    int Currency(const std::string& code) const {
        const auto& inventory = wallet->InventoryResult();
        if (!inventory) return -1;
        const auto it = inventory->VirtualCurrency.find(code);
        return it == inventory->VirtualCurrency.end() ? -1 : it->second;
    }

    // Purchases of this start: how many, of one item, and their items in order.
    int PurchaseCount() const { return static_cast<int>(purchases.size()); }
    int Purchases(const std::string& itemId) const {
        return static_cast<int>(std::count_if(purchases.begin(), purchases.end(),
                                              [&](const auto& p) { return p.parentItem.ItemId == itemId; }));
    }
    std::vector<std::string> PurchasedIds() const {
        std::vector<std::string> ids;
        for (const auto& p : purchases) ids.push_back(p.parentItem.ItemId);
        return ids;
    }

    friend class EconomyContext;

    InGameData::Testing::TempDirectory directory;
    Backend::ManualClock backendClock;
    std::unique_ptr<Backend::BackendHost> host;
    std::string playFabId;
    Engine::ScopedLogCapture log;
    InGameData::UmbrakGameSettings gameSettings;
    std::unique_ptr<Engine::Application> app;
    std::unique_ptr<Engine::HeadlessDriver> driver;
    InGameData::FaultInjectingTransport* faults = nullptr;  // owned by the client
    std::unique_ptr<InGameData::BackendClient> client;
    std::unique_ptr<InGameData::BackendClientDataBackend> dataBackend;
    std::unique_ptr<Gameplay::PlayerManager> playerManager;
    std::unique_ptr<Gameplay::GameplayEventManager> gameplayEvents;

    InGameData::DataReaderPlayFab* reader = nullptr;
    InGameData::DataWriterPlayFab* writer = nullptr;
    InGameData::GameDataManager* dataManager = nullptr;
    InGameData::HeadlessUIMessageManager* messages = nullptr;
    Economy::PlayerWallet* wallet = nullptr;
    Economy::EconomyManager* economyManager = nullptr;

    // Of this start.
    int inventoryUpdates = 0;
    int storeLoads = 0;
    std::vector<Economy::PurchaseResults> purchases;
};

inline void EconomyContext::SetContainer() {
    RegisterCoreParts(*this, {scene.reader, scene.writer, scene.dataManager, scene.playerManager.get(),
                                   scene.gameplayEvents.get(), scene.messages});
    SetValue<InGameData::IBackendClient>(scene.client.get());
    SetValue<InGameData::IDataBackend>(scene.dataBackend.get());
    SetValue<InGameData::UmbrakGameSettings>(&scene.gameSettings);
    SetValue<InGameData::IDemonWallet>(scene.wallet);
    SetValue<Economy::PlayerWallet>(scene.wallet);
    SetValue<Economy::IPlayerInventory>(scene.wallet);
    SetValue<Economy::EconomyManager>(scene.economyManager);
    scene.Register(*this);
}

}  // namespace GameTesting
