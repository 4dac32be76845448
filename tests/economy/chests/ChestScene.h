// ChestScene: the game's main scene on the headless engine with the real economy — the game's
// backend client on the embedded backend (a SQLite file in a temp directory that outlives each
// start, the shipped content imported), the data pipeline, the player manager, the wallet, the
// economy manager, the popup manager, the daily chest and the starter pack, wired through a
// scene container as the game wires them. The backend's clock is a manual one, so a day of coin
// recharge passes on demand; the game clock follows the backend's time at each start.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>
#include <string>

#include "backend/BackendHost.h"
#include "backend/api/Endpoint.h"
#include "backend/core/Clock.h"
#include "data/backend/BackendClient.h"
#include "data/backend/EmbeddedTransport.h"
#include "data/messages/HeadlessUIMessageManager.h"
#include "data/pipeline/BackendClientDataBackend.h"
#include "data/pipeline/DataReaderPlayFab.h"
#include "data/pipeline/DataWriterPlayFab.h"
#include "data/pipeline/GameDataManager.h"
#include "data/registries/PlayerObjects.h"
#include "economy/chests/DailyChestManager.h"
#include "economy/chests/TempFirstTimePackage.h"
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

namespace ChestTesting {

inline const Utility::DateTime BackendStart(2026, 3, 2, 9, 30, 0);

class ChestScene;

class ChestContext : public Engine::WaspSceneContainer {
public:
    explicit ChestContext(ChestScene& scene) : scene(scene) {}

protected:
    void SetContainer() override;

private:
    ChestScene& scene;
};

class ChestScene : public ::testing::Test {
protected:
    static constexpr const char* SecretKey = "chest-secret";

    ChestScene() : backendClock(BackendStart) {}

    void SetUp() override { NewProcess(); }
    void TearDown() override {
        EndProcess();
        host.reset();
    }

    // Everything of a running game goes; the backend's file and clock stay.
    void EndProcess() {
        // The client's worker posts its answers to the app's queue: it goes first.
        dataBackend.reset();
        client.reset();
        driver.reset();
        app.reset();
        playerManager.reset();
        gameplayEvents.reset();
        Gameplay::GameTurnManager::ClearEvents();
        Gameplay::GameTurnManager::GameClockState = Gameplay::GameClockStates::stopped;
        Gameplay::GameTurnManager::StartingTime = Utility::DateTime();
        InGameData::PlayerObjects::SessionScore = 0;
    }

    // A fresh start of the game on the same backend file: scene built, nothing loaded yet.
    void NewProcess() {
        EndProcess();
        app = std::make_unique<Engine::Application>();
        driver = std::make_unique<Engine::HeadlessDriver>(*app);
        InGameData::EmbeddedBackendOptions options;
        options.DataDir = directory.Path() / "data";
        options.Settings.RateLimitPerMinute = 0;
        options.ClockOverride = &backendClock;
        options.Settings.SecretKey = SecretKey;
        client = std::make_unique<InGameData::BackendClient>(std::make_unique<InGameData::EmbeddedTransport>(options),
                                                             app->MainThread(), InGameData::BackendClientSettings{});
        dataBackend = std::make_unique<InGameData::BackendClientDataBackend>(*client);
        playerManager = std::make_unique<Gameplay::PlayerManager>();
        gameplayEvents = std::make_unique<Gameplay::GameplayEventManager>();
        app->Scenes().AddScene("game", [this](Engine::Scene& s) {
            auto& context = s.CreateObject("Context");
            context.AddComponent<ChestContext>(*this);
            reader = &context.AddComponent<InGameData::DataReaderPlayFab>();
            writer = &context.AddComponent<InGameData::DataWriterPlayFab>();
            dataManager = &context.AddComponent<InGameData::GameDataManager>();
            messages = &context.AddComponent<InGameData::HeadlessUIMessageManager>();
            auto& economy = s.CreateObject("Economy");
            wallet = &economy.AddComponent<Economy::PlayerWallet>();
            economyManager = &economy.AddComponent<Economy::EconomyManager>();
            auto& rewards = s.CreateObject("Rewards");
            dailyChest = &rewards.AddComponent<Economy::DailyChestManager>();
            starterPack = &rewards.AddComponent<Economy::TempFirstTimePackage>();
            s.CreateObject("Injector").AddComponent<Engine::InjectSceneOnAwake>();
        });
        app->Boot(0);
        gameplayEvents->Inject(*dataManager);
        playerManager->Inject(*dataManager, *gameplayEvents);
        purchased.clear();
        economyManager->OnItemPurchased.Add(
            [this](const Economy::PurchaseResults& results) { purchased.push_back(results.parentItem.ItemId); });
    }

    // The login flow: the device login, then the three reads; frames until the store is there.
    void Start(const std::string& deviceId = "chest-device") {
        bool loggedIn = false;
        InGameData::LoginWithAndroidDeviceIDRequest request;
        request.AndroidDeviceId = deviceId;
        request.CreateAccount = true;
        client->LoginWithAndroidDeviceID(
            request,
            [&](const InGameData::LoginResult& result) {
                playFabId = result.PlayFabId;
                loggedIn = true;
            },
            [&](const InGameData::BackendError& e) { FAIL() << "login: " << e.ErrorMessage; });
        ASSERT_TRUE(RunUntil([&] { return loggedIn; })) << "no login";
        reader->ReadStartingDate();
        reader->ReadMetaData();
        reader->ReadPlayerGameData();
        ASSERT_TRUE(RunUntil([&] { return dataManager->FinishedLoading(); })) << "the data did not load";
        ASSERT_TRUE(RunUntil([&] { return economyManager->Store() != nullptr && wallet->InventoryLoaded(); }))
            << "the store did not load";
        Gameplay::GameTurnManager::GameClockState = Gameplay::GameClockStates::running;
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

    // A Server call on the same backend file, as an operator tool or another node would make it.
    nlohmann::json ServerCall(const std::string& operation, const nlohmann::json& body) {
        if (!host) {
            Backend::BackendHostOptions options;
            options.Settings.SecretKey = SecretKey;
            options.Settings.RateLimitPerMinute = 0;
            options.ClockOverride = &backendClock;
            auto opened = Backend::BackendHost::Open(
                "sqlite:" + (directory.Path() / "data" / InGameData::EmbeddedTransport::DatabaseFile).string(), options);
            if (!opened.Ok()) {
                ADD_FAILURE() << opened.Error().Message;
                return {};
            }
            host = std::move(opened).Value();
        }
        // The request only views its texts.
        const std::string path = "/Server/" + operation;
        const std::string text = body.dump();
        Backend::Api::ApiRequest request;
        request.Path = path;
        request.Body = text;
        request.ClientAddress = "127.0.0.1";
        request.Headers.emplace_back("X-SecretKey", SecretKey);
        return nlohmann::json::parse(host->Endpoint().Handle(request).Body);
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

    friend class ChestContext;

    InGameData::Testing::TempDirectory directory;
    Backend::ManualClock backendClock;
    std::unique_ptr<Backend::BackendHost> host;
    std::string playFabId;
    Engine::ScopedLogCapture log;
    InGameData::UmbrakGameSettings gameSettings;
    std::unique_ptr<Engine::Application> app;
    std::unique_ptr<Engine::HeadlessDriver> driver;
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
    Economy::DailyChestManager* dailyChest = nullptr;
    Economy::TempFirstTimePackage* starterPack = nullptr;
    // The item of every purchase of this start, in order.
    std::vector<std::string> purchased;

    int Purchases(const std::string& itemId) const {
        int count = 0;
        for (const std::string& id : purchased) count += id == itemId ? 1 : 0;
        return count;
    }
};

inline void ChestContext::SetContainer() {
    SetValue<InGameData::IBackendClient>(scene.client.get());
    SetValue<InGameData::IDataBackend>(scene.dataBackend.get());
    SetValue<InGameData::DataReader>(scene.reader);
    SetValue<InGameData::DataWriter>(scene.writer);
    SetValue<InGameData::GameDataManager>(scene.dataManager);
    SetValue<Gameplay::IGameDataSource>(scene.dataManager);
    SetValue<Gameplay::IGameplayEventSource>(scene.dataManager);
    SetValue<Gameplay::IPlayerManagerData>(scene.dataManager);
    SetValue<Gameplay::PlayerManager>(scene.playerManager.get());
    SetValue<Gameplay::GameplayEventManager>(scene.gameplayEvents.get());
    SetValue<InGameData::UmbrakGameSettings>(&scene.gameSettings);
    SetValue<InGameData::IUIMessageManager>(scene.messages);
    SetValue<Gameplay::IStackableMessages>(scene.messages);
    SetValue<InGameData::IDemonWallet>(scene.wallet);
    SetValue<Economy::PlayerWallet>(scene.wallet);
    SetValue<Economy::IPlayerInventory>(scene.wallet);
    SetValue<Economy::EconomyManager>(scene.economyManager);
    SetValue<Economy::DailyChestManager>(scene.dailyChest);
    SetValue<Economy::TempFirstTimePackage>(scene.starterPack);
}

}  // namespace ChestTesting
