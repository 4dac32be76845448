// EconomyScene: the main scene on the headless engine with the real economy and backend — the
// game's backend client on the embedded backend (a SQLite file in a temp directory that outlives
// each start, the shipped content imported on the first), the data pipeline, the clock, the
// player manager, the wallet, the economy manager, the popup manager and the progression
// managers (challenges, trophy road, notifications), wired through a scene container as the
// game wires them. The backend's clock is a manual one.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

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
#include "economy/store/EconomyManager.h"
#include "economy/wallet/PlayerWallet.h"
#include "engine/core/Application.h"
#include "engine/core/CaptureLogger.h"
#include "engine/core/Injector.h"
#include "engine/core/WaspContainer.h"
#include "engine/headless/HeadlessDriver.h"
#include "gameplay/clock/GameTurnManager.h"
#include "platform/ILocalNotifications.h"
#include "progression/PlayerManager.h"
#include "progression/challenges/ChallengeManager.h"
#include "progression/notifications/NotificationsManager.h"
#include "progression/trophyroad/TrophyRoadManager.h"
#include "tests/data/backend/ClientTestSupport.h"

namespace ProgressionTesting {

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
    static constexpr const char* SecretKey = "progression-secret";

    EconomyScene() : backendClock(BackendStart) {}

    void SetUp() override { NewProcess(); }
    void TearDown() override {
        EndProcess();
        host.reset();
    }

    // Everything of a running game goes; the backend's file and clock stay.
    void EndProcess() {
        // The client first: its worker may be posting an answer to the app's main-thread queue,
        // which goes with the app.
        client.reset();
        driver.reset();
        app.reset();
        dataBackend.reset();
        playerManager.reset();
        gameplayEvents.reset();
        Gameplay::GameTurnManager::ClearEvents();
        Gameplay::GameTurnManager::GameClockState = Gameplay::GameClockStates::stopped;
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
            context.AddComponent<EconomyContext>(*this);
            reader = &context.AddComponent<InGameData::DataReaderPlayFab>();
            writer = &context.AddComponent<InGameData::DataWriterPlayFab>();
            dataManager = &context.AddComponent<InGameData::GameDataManager>();
            messages = &context.AddComponent<InGameData::HeadlessUIMessageManager>();
            s.CreateObject("GameTurnManager").AddComponent<Gameplay::GameTurnManager>();
            auto& economy = s.CreateObject("Economy");
            wallet = &economy.AddComponent<Economy::PlayerWallet>();
            economyManager = &economy.AddComponent<Economy::EconomyManager>();
            auto& progression = s.CreateObject("Progression");
            challenges = &progression.AddComponent<Gameplay::ChallengeManager>();
            trophyRoad = &progression.AddComponent<Gameplay::TrophyRoadManager>();
            notificationsManager = &s.CreateObject("Notifications").AddComponent<Gameplay::NotificationsManager>();
            s.CreateObject("Injector").AddComponent<Engine::InjectSceneOnAwake>();
        });
        app->Boot(0);
        gameplayEvents->Inject(*dataManager);
        playerManager->Inject(*dataManager, *gameplayEvents);
        purchases = 0;
        economyManager->OnItemPurchased.Add([this](const Economy::PurchaseResults&) { ++purchases; });
    }

    // The login flow: the device login, then the three reads; frames until the store and the
    // inventory are there and the clock runs live.
    void Start(const std::string& deviceId = "progression-device") {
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
        ASSERT_TRUE(RunUntil([&] {
            return economyManager->Store() != nullptr && wallet->InventoryLoaded() &&
                   Gameplay::GameTurnManager::GameClockState == Gameplay::GameClockStates::running;
        })) << "the store did not load";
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
    // Lets every answer in flight arrive (a few frames with real time between them).
    void Settle() {
        for (int i = 0; i < 20; ++i) {
            driver->Frame(1.0 / 30.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    // An Admin or Server call on the same backend file, as an operator tool would make it.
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
        const std::string text = body.dump();  // the request only views it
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

    friend class EconomyContext;

    InGameData::Testing::TempDirectory directory;
    Backend::ManualClock backendClock;
    std::unique_ptr<Backend::BackendHost> host;
    std::string playFabId;
    Engine::ScopedLogCapture log;
    Platform::MemoryLocalNotifications phone;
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
    Gameplay::ChallengeManager* challenges = nullptr;
    Gameplay::TrophyRoadManager* trophyRoad = nullptr;
    Gameplay::NotificationsManager* notificationsManager = nullptr;
    int purchases = 0;
};

inline void EconomyContext::SetContainer() {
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
    SetValue<Platform::ILocalNotifications>(&scene.phone);
    // The progression managers, as the game registers them.
    SetValue<Gameplay::ChallengeManager>(scene.challenges);
    SetValue<InGameData::IChallengeManagerLink>(scene.challenges);
    SetValue<Gameplay::TrophyRoadManager>(scene.trophyRoad);
    SetValue<Gameplay::NotificationsManager>(scene.notificationsManager);
    SetValue<Economy::IManaFullScheduler>(scene.notificationsManager);
}

}  // namespace ProgressionTesting
