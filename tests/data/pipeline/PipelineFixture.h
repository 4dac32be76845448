// PipelineFixture: the data pipeline in a headless game scene against a complete backend on a
// fresh SQLite file. The scene holds the reader, the writer, the data manager, the backup
// manager, the service gate and the change detector, wired through a scene container as the
// game wires them; the test plays the login flow (log in, then start the three reads).
//
// Stand-ins exist only for what lives outside this layer and is not built here: the wallet's
// demon cards, and the phone's dialogs and network state (platform services).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "backend/BackendHost.h"
#include "backend/api/Endpoint.h"
#include "backend/core/Clock.h"
#include "data/pipeline/DataBackupManager.h"
#include "data/pipeline/DataChangesDetector.h"
#include "data/pipeline/DataReaderPlayFab.h"
#include "data/pipeline/DataWriterPlayFab.h"
#include "data/pipeline/GameDataManager.h"
#include "data/pipeline/GameWarningMessageManager.h"
#include "data/pipeline/LogMessageOnBackendChange.h"
#include "data/registries/PlayerObjects.h"
#include "engine/core/Application.h"
#include "engine/core/CaptureLogger.h"
#include "engine/core/Injector.h"
#include "engine/core/Time.h"
#include "engine/core/WaspContainer.h"
#include "engine/headless/HeadlessDriver.h"
#include "gameplay/clock/GameTurnManager.h"
#include "tests/backend/TestDirectory.h"
#include "tests/data/pipeline/EndpointDataBackend.h"

namespace PipelineTesting {

using InGameData::DataType;
using InGameData::GameMantainanceError;
using InGameData::MessageState;
using nlohmann::json;

// The time at which each test's manual backend clock starts. The fixture does not advance it, so
// dates derived from it can be compared exactly.
inline const Utility::DateTime BackendStart(2026, 3, 2, 9, 30, 0);

// The wallet's view of demon cards (the wallet itself lives in a higher layer).
class TestWallet : public InGameData::IDemonWallet {
public:
    // Card amounts by demon id, set directly by the tests. A demon without an entry has no cards.
    std::map<int, int> cards;
    int DemonCardAmount(int demonId) const override {
        const auto it = cards.find(demonId);
        return it == cards.end() ? 0 : it->second;
    }
    // A demon counts as unlocked from its first card; there is no separate flag to keep in step.
    bool IsDemonUnlocked(int demonId) const override { return DemonCardAmount(demonId) > 0; }
};

// The phone's native windows: each shown window waits until the test closes it.
class TestDialogs : public InGameData::INativeDialogs {
public:
    // One record serves both kinds of window: dialog is true for the two-button kind, and a plain
    // message keeps its single button text in yes, with no and url empty.
    struct Window {
        bool dialog = false;
        std::string title, text, yes, no, url;
        Completion onClosed;
    };
    // The full history of windows, which closing does not shorten; open holds just those still
    // waiting for an answer.
    std::vector<Window> shown;
    std::vector<Window> open;

    void ShowMessage(const std::string& title, const std::string& text, const std::string& button,
                     Completion onClosed) override {
        Add({false, title, text, button, "", "", std::move(onClosed)});
    }
    void ShowDialog(const std::string& title, const std::string& text, const std::string& yesButton,
                    const std::string& noButton, const std::string& url, Completion onClosed) override {
        Add({true, title, text, yesButton, noButton, url, std::move(onClosed)});
    }
    // Closes the oldest open window.
    void Close(MessageState state) {
        ASSERT_FALSE(open.empty());
        // The window is taken out of the list before its callback runs, because the callback may
        // show another window and so change the list while it is in use.
        Window window = std::move(open.front());
        open.erase(open.begin());
        window.onClosed(state);
    }

private:
    void Add(Window window) {
        // Copied first and moved second; the other way round the history would receive an emptied
        // window.
        shown.push_back(window);
        open.push_back(std::move(window));
    }
};

// Starts out connected. A test changes reachability to simulate losing the network, and opened
// addresses are merely recorded.
class TestPlatform : public InGameData::IAppPlatform {
public:
    InGameData::NetworkReachability reachability = InGameData::NetworkReachability::ReachableViaLocalAreaNetwork;
    std::vector<std::string> openedUrls;
    InGameData::NetworkReachability InternetReachability() const override { return reachability; }
    void OpenURL(const std::string& url) override { openedUrls.push_back(url); }
    std::string PackageIdentifier() const override { return "com.umbrak.game"; }
};

// Declared early because the context refers to the fixture, while the fixture's scene creates the
// context.
class PipelineFixture;

class PipelineContext : public Engine::WaspSceneContainer {
public:
    explicit PipelineContext(PipelineFixture& fixture) : fixture(fixture) {}

protected:
    // Defined after PipelineFixture, since it needs that class's members.
    void SetContainer() override;

private:
    PipelineFixture& fixture;
};

class PipelineFixture : public ::testing::Test {
protected:
    PipelineFixture() : clock(BackendStart) {
        // SetTitleData sends this same value in its X-SecretKey header.
        settings.SecretKey = "pipeline-secret";
        settings.RateLimitPerMinute = 0;
    }

    // The order matters: the title is stored through the open host, and the new process builds its
    // backend from that host's endpoint.
    void SetUp() override {
        OpenBackend();
        StoreTitle({});
        NewProcess();
    }

    // Also the first step of NewProcess, so it has to cope with members that are still empty. The
    // driver goes before the application it refers to, and the application before the backend its
    // scene uses. The host stays open, which is how stored data survives a restart of the game.
    void TearDown() override {
        driver.reset();
        app.reset();
        backend.reset();
        // The turn manager's events, the clock state and the session score are static, so without
        // these resets they would leak into the next process or test.
        Gameplay::GameTurnManager::ClearEvents();
        Gameplay::GameTurnManager::GameClockState = Gameplay::GameClockStates::stopped;
        InGameData::PlayerObjects::SessionScore = 0;
    }

    // Can be called again to apply changed settings. The old host is released before the same
    // database file is opened, so stored data remains. Call NewProcess afterwards, because the
    // current backend was built from the old host's endpoint.
    void OpenBackend() {
        host.reset();
        Backend::BackendHostOptions options;
        options.Settings = settings;
        // The host is given the address of the fixture's clock, so the clock has to outlive it.
        options.ClockOverride = &clock;
        options.MigrateOnOpen = true;
        auto opened = Backend::BackendHost::Open("sqlite:" + directory.File("backend.db"), options);
        ASSERT_TRUE(opened.Ok()) << opened.Error().Message;
        host = std::move(opened).Value();
    }

    // A fresh start of the game: new engine clocks and the scene built; the player is not logged
    // in yet.
    void NewProcess() {
        // Ends the previous process first. The log, wallet, dialogs, platform and game settings
        // are deliberately not reset here, so a test can prepare them before the start or clear
        // them itself.
        TearDown();
        app = std::make_unique<Engine::Application>();
        driver = std::make_unique<Engine::HeadlessDriver>(*app, 0.5);
        backend = std::make_unique<EndpointDataBackend>(host->Endpoint(), *app);
        playerManager = std::make_unique<Gameplay::PlayerManager>();
        // The scene pointers are assigned inside this function, so they become usable once Boot
        // has built the scene. SetContainer copies the same pointers and therefore must not run
        // before these assignments are done.
        app->Scenes().AddScene("game", [this](Engine::Scene& s) {
            auto& context = s.CreateObject("Context");
            context.AddComponent<PipelineContext>(*this);
            reader = &context.AddComponent<InGameData::DataReaderPlayFab>();
            writer = &context.AddComponent<InGameData::DataWriterPlayFab>();
            manager = &context.AddComponent<InGameData::GameDataManager>();
            backups = &context.AddComponent<InGameData::DataBackupManager>(directory.Path() / "dataBackups");
            warnings = &context.AddComponent<InGameData::GameWarningMessageManager>();
            auto& watcher = s.CreateObject("Watcher");
            detector = &watcher.AddComponent<InGameData::DataChangesDetector>(checkFrequencySeconds);
            // Switched off so that its periodic checks stay out of tests about other things; a
            // test that needs them enables it.
            detector->SetEnabled(false);
            watcher.AddComponent<InGameData::LogMessageOnBackendChange>();
            s.CreateObject("Injector").AddComponent<Engine::InjectSceneOnAwake>();
        });
        app->Boot(0);
        // These two objects are not scene components, so they are injected by hand, and only after
        // Boot, when manager points to the new component.
        gameplayEvents.Inject(*manager);
        playerManager->Inject(*manager, gameplayEvents);
        // The records are emptied for each process, so tests that loop over cases see just the
        // events of the current one.
        reads.clear();
        readErrors.clear();
        writes.clear();
        writeErrors.clear();
        verdicts.clear();
        objectsReady = 0;
        // The listeners belong to this process's components and have to be added again after each
        // start.
        reader->OnDataRead.Add([this](DataType t) { reads.push_back(t); });
        reader->OnDataReadError.Add([this](DataType t) { readErrors.push_back(t); });
        writer->OnDataWrite.Add([this](DataType t) { writes.push_back(t); });
        writer->OnDataWriteError.Add([this](DataType t) { writeErrors.push_back(t); });
        manager->OnGameMantainanceError.Add([this](GameMantainanceError e) { verdicts.push_back(e); });
        manager->ObjectsReady().Add([this] { ++objectsReady; });
    }

    // The shipped title with some documents replaced (nullopt: removed).
    void StoreTitle(const std::map<std::string, std::optional<std::string>>& overrides) {
        // Writes each key of the layout, not just the overrides, so a document changed by an
        // earlier call returns to its shipped text. An override whose name is not among the
        // layout's keys has no effect.
        for (const auto key : InGameData::TitleDataLayout::Keys()) {
            const std::string name(key);
            std::optional<std::string> value = ShippedDocument(name);
            // Whether an override exists is decided by the lookup, since the override itself may
            // be nullopt, meaning removal.
            if (const auto it = overrides.find(name); it != overrides.end()) value = it->second;
            SetTitleData(name, value);
        }
    }

    void SetTitleData(const std::string& key, const std::optional<std::string>& value) {
        // A missing value is sent as an explicit JSON null, which is how a key is removed.
        const json body = {{"Key", key}, {"Value", value ? json(*value) : json(nullptr)}};
        const json reply = Call("/Admin/SetTitleData", body, {{"X-SecretKey", settings.SecretKey}});
        ASSERT_EQ(reply.value("code", 0), 200) << reply.dump();
    }

    static std::string ShippedDocument(const std::string& key) {
        // The path is relative, so the tests have to run from the directory that contains
        // content/title.
        std::ifstream in("content/title/" + key + ".json", std::ios::binary);
        // A fatal assertion needs a function returning void, so a missing file is recorded here
        // and the test goes on with empty text.
        EXPECT_TRUE(in) << "content/title/" << key << ".json";
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    static json ShippedJson(const std::string& key) { return json::parse(ShippedDocument(key)); }

    // Logs the device's player in (creating it) and hands the session to the game's client.
    void LogIn(const std::string& deviceId = "device-1") {
        // The same device id leads back to the same player after NewProcess, so a test can load
        // what it saved; a different id gives a player without data.
        const json reply =
            Call("/Client/LoginWithAndroidDeviceID", {{"AndroidDeviceId", deviceId}, {"CreateAccount", true}});
        ASSERT_EQ(reply.value("code", 0), 200) << reply.dump();
        ticket = reply["data"]["SessionTicket"].get<std::string>();
        backend->SetSession(ticket);
    }

    // The login flow's three reads, then frames until their answers are in.
    void LoadAll() {
        // The order of these calls also fixes the order in which error events are recorded.
        reader->ReadStartingDate();
        reader->ReadMetaData();
        reader->ReadPlayerGameData();
        driver->Frame();
    }

    // For tests that need a loaded game as their starting point; a failed load is reported here
    // instead of in later checks.
    void LogInAndLoad() {
        LogIn();
        LoadAll();
        ASSERT_TRUE(manager->FinishedLoading()) << "the load did not complete";
    }

    // Talks to the host directly and returns the parsed reply at once. No frame has to run, so
    // tests can inspect stored data without advancing the game.
    json Call(const std::string& path, const json& body,
              std::vector<std::pair<std::string, std::string>> headers = {}) {
        const std::string text = body.dump();
        Backend::Api::ApiRequest request;
        request.Path = path;
        request.Body = text;
        request.ClientAddress = "127.0.0.1";
        for (const auto& [k, v] : headers) request.Headers.emplace_back(k, v);
        return json::parse(host->Endpoint().Handle(request).Body);
    }

    json PlayerCall(const std::string& path, const json& body) {
        // Uses the ticket of the latest LogIn, so a login has to come first, and after a second
        // login the calls concern the new player.
        return Call(path, body, {{"X-Authorization", ticket}});
    }

    // The player's user data, key → value text.
    std::map<std::string, std::string> StoredUserData() {
        const json reply = PlayerCall("/Client/GetUserData", json::object());
        std::map<std::string, std::string> values;
        // The reply wraps each value in a record; only its text is kept.
        for (const auto& [key, record] : reply["data"]["Data"].items())
            values[key] = record["Value"].get<std::string>();
        return values;
    }

    void StoreUserData(const std::map<std::string, std::string>& values) {
        json data = json::object();
        for (const auto& [k, v] : values) data[k] = v;
        const json reply = PlayerCall("/Client/UpdateUserData", {{"Data", data}});
        ASSERT_EQ(reply.value("code", 0), 200) << reply.dump();
    }

    // Statistic name → value.
    std::map<std::string, int> StoredStatistics() {
        const json reply = PlayerCall("/Client/GetPlayerStatistics", json::object());
        std::map<std::string, int> values;
        for (const auto& s : reply["data"]["Statistics"]) values[s["StatisticName"]] = s["Value"].get<int>();
        return values;
    }

    // Runs frames until the statistics are stored; the real seconds that took, or -1. Answers
    // are taken at the start of the next frame, before its time advances, so a call made now
    // and answered in the next frame counts from now.
    double SecondsUntilStatistics(double limit) {
        // Looks at the store before each frame, so the result is the time at which the values
        // first appeared. Statistics stored earlier would give 0 at once, which is why callers
        // start with a player who has none.
        const double start = Engine::Time::RealtimeSinceStartup();
        while (Engine::Time::RealtimeSinceStartup() - start <= limit) {
            if (!StoredStatistics().empty()) return Engine::Time::RealtimeSinceStartup() - start;
            driver->Frame();
        }
        // Negative, so that a check for a minimum delay fails when the statistics never arrive.
        return -1;
    }

    // The context reads the fixture's protected members to fill the container.
    friend class PipelineContext;

    // Members are destroyed in reverse order, so the directory is declared first and outlasts the
    // host that has a database file open in it. The same holds for the clock.
    Backend::Testing::TestDirectory directory;
    Backend::ManualClock clock;
    Backend::BackendSettings settings;
    std::unique_ptr<Backend::BackendHost> host;
    std::string ticket;
    // Read while the scene is built, so a change takes effect at the next NewProcess.
    int checkFrequencySeconds = InGameData::DataChangesDetector::DefaultCheckFrequencyInSeconds;

    Engine::ScopedLogCapture log;
    InGameData::UmbrakGameSettings gameSettings;
    TestWallet wallet;
    TestDialogs dialogs;
    TestPlatform platform;
    Gameplay::GameplayEventManager gameplayEvents;
    std::unique_ptr<Gameplay::PlayerManager> playerManager;
    std::unique_ptr<Engine::Application> app;
    std::unique_ptr<Engine::HeadlessDriver> driver;
    std::unique_ptr<EndpointDataBackend> backend;

    // Owned by the scene. They are invalid from TearDown until NewProcess has booted the next
    // scene, so a test must not keep copies across a restart.
    InGameData::DataReaderPlayFab* reader = nullptr;
    InGameData::DataWriterPlayFab* writer = nullptr;
    InGameData::GameDataManager* manager = nullptr;
    InGameData::DataBackupManager* backups = nullptr;
    InGameData::GameWarningMessageManager* warnings = nullptr;
    InGameData::DataChangesDetector* detector = nullptr;

    std::vector<DataType> reads, readErrors, writes, writeErrors;
    std::vector<GameMantainanceError> verdicts;
    int objectsReady = 0;
};

// The data manager is registered under four types, so code asking for any of those interfaces
// reaches the same object. The values are plain pointers to objects owned by the fixture or its
// scene.
inline void PipelineContext::SetContainer() {
    SetValue<InGameData::IDataBackend>(fixture.backend.get());
    SetValue<InGameData::DataReader>(fixture.reader);
    SetValue<InGameData::DataWriter>(fixture.writer);
    SetValue<InGameData::GameDataManager>(fixture.manager);
    SetValue<Gameplay::IGameDataSource>(fixture.manager);
    SetValue<Gameplay::IGameplayEventSource>(fixture.manager);
    SetValue<Gameplay::IPlayerManagerData>(fixture.manager);
    SetValue<Gameplay::PlayerManager>(fixture.playerManager.get());
    SetValue<Gameplay::GameplayEventManager>(&fixture.gameplayEvents);
    SetValue<InGameData::UmbrakGameSettings>(&fixture.gameSettings);
    SetValue<InGameData::IDemonWallet>(&fixture.wallet);
    SetValue<InGameData::INativeDialogs>(&fixture.dialogs);
    SetValue<InGameData::IAppPlatform>(&fixture.platform);
}

}  // namespace PipelineTesting
