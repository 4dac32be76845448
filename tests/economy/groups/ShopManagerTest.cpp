// The store dump in a headless scene: the game's client on the embedded backend (a SQLite file
// in a temp directory, the shipped content imported), with a fault injector for the failed load.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "data/backend/BackendClient.h"
#include "data/backend/EmbeddedTransport.h"
#include "data/backend/FaultInjectingTransport.h"
#include "economy/groups/ShopManager.h"
#include "engine/core/Application.h"
#include "engine/core/CaptureLogger.h"
#include "engine/core/Injector.h"
#include "engine/core/WaspContainer.h"
#include "engine/headless/HeadlessDriver.h"
#include "progression/PlayerManager.h"
#include "tests/data/backend/ClientTestSupport.h"

namespace Economy {
namespace {

// Hands the test's client and player manager to the scene's injection. It keeps plain pointers and
// owns neither, so both must outlive the scene's use of them.
class ShopContext : public Engine::WaspSceneContainer {
public:
    ShopContext(InGameData::IBackendClient* client, Gameplay::PlayerManager* playerManager)
        : client(client), playerManager(playerManager) {}

protected:
    void SetContainer() override {
        SetValue<InGameData::IBackendClient>(client);
        SetValue<Gameplay::PlayerManager>(playerManager);
    }

private:
    InGameData::IBackendClient* client;
    Gameplay::PlayerManager* playerManager;
};

// Each test boots its own application with one scene, in which a ShopManager gets its dependencies
// from ShopContext. Nothing calls the dump directly: LogIn creates the session, RunUntilDone
// drives frames until the manager reports it is done, and the test then reads the captured log.
class ShopManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        InGameData::EmbeddedBackendOptions options;
        options.DataDir = directory.Path() / "data";
        options.Settings.RateLimitPerMinute = 0;
        auto faulty = std::make_unique<InGameData::FaultInjectingTransport>(
            std::make_unique<InGameData::EmbeddedTransport>(options));
        // The raw pointer is taken before the ownership moves into the client. It stays valid as
        // long as the client lives, so no test may use it after TearDown.
        faults = faulty.get();
        client = std::make_unique<InGameData::BackendClient>(std::move(faulty), app.MainThread(),
                                                             InGameData::BackendClientSettings{});
        // The lambda reads client and writes shop when the scene is built, not here. The client
        // therefore has to exist before Boot, and shop is null until the scene is there.
        app.Scenes().AddScene("game", [this](Engine::Scene& s) {
            s.CreateObject("Context").AddComponent<ShopContext>(client.get(), &playerManager);
            shop = &s.CreateObject("Shop").AddComponent<ShopManager>();
            s.CreateObject("Injector").AddComponent<Engine::InjectSceneOnAwake>();
        });
        app.Boot(0);
    }

    // The client uses the application's main-thread queue and files in the temp directory, so it
    // is released while both are still alive.
    void TearDown() override { client.reset(); }

    // Frames without a session first (the dump waits for one), then the login, answered before
    // the next frame.
    void LogIn() {
        for (int i = 0; i < 3; ++i) driver.Frame();
        EXPECT_FALSE(shop->Done());
        bool loggedIn = false;
        InGameData::LoginWithAndroidDeviceIDRequest request;
        request.AndroidDeviceId = "shop-device";
        request.CreateAccount = true;
        client->LoginWithAndroidDeviceID(request, [&](const InGameData::LoginResult&) { loggedIn = true; }, {});
        // Pumps the queue without running a frame, so the shop has not yet seen the session when
        // LogIn returns. A test can still arm a fault for the shop's first request.
        InGameData::Testing::PumpUntil(app.MainThread(), [&] { return loggedIn; });
    }

    // The limit is real time, so a dump that never finishes fails the test and does not hang it. A
    // failed ASSERT ends only this helper; the calling test goes on.
    void RunUntilDone() {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(5);
        while (!shop->Done() && std::chrono::steady_clock::now() < giveUp) {
            driver.Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(shop->Done());
    }

    // Declared before the application, so it captures from the application's construction on and
    // is destroyed after it.
    Engine::ScopedLogCapture log;
    InGameData::Testing::TempDirectory directory;
    Engine::Application app;
    Engine::HeadlessDriver driver{app};
    Gameplay::PlayerManager playerManager;
    InGameData::FaultInjectingTransport* faults = nullptr;
    std::unique_ptr<InGameData::BackendClient> client;
    ShopManager* shop = nullptr;
};

TEST_F(ShopManagerTest, LogsEveryGroupWithItsEntriesAndPricesForThePlayersLevel) {
    InGameData::PlayerStats stats;
    // Set before the login because the level decides which entries the dump lists.
    stats.playerLevel = 6;
    playerManager.InitializePlayerManager(stats);
    LogIn();
    RunUntilDone();
    const std::vector<std::string> lines = log.Texts();
    // Gives the index of the first log entry equal to the whole text, or lines.size() when there
    // is none. That is why each result is compared with the size before it is used as an index.
    const auto at = [&](const std::string& text) { return std::find(lines.begin(), lines.end(), text) - lines.begin(); };
    const auto shopLine = at("SHOP");
    ASSERT_LT(shopLine, static_cast<long>(lines.size()));
    const auto section = at("SECTION: DailyChest");
    ASSERT_LT(section, static_cast<long>(lines.size()));
    EXPECT_GT(section, shopLine);
    // Level 6 sees the medium chest only.
    EXPECT_EQ(lines[section + 1], " - item_dailychest_0_1_name: item_dailychest_0_1_desc|odds_drop_daily. Cost: 1 DR");
    // A new section two lines below the heading shows that DailyChest lists exactly one entry.
    EXPECT_EQ(lines[section + 2].rfind("SECTION: ", 0), 0u);
    EXPECT_TRUE(log.Contains(" - item_go_0_name: item_go_0_desc. Cost: 20 RU"));
    EXPECT_FALSE(log.CountContaining("StarterPack"));
}

TEST_F(ShopManagerTest, AFailedLoadIsLogged) {
    LogIn();
    // Has to come after LogIn: armed earlier, the single failure would be spent on the login
    // request.
    faults->FailNext(1);  // the catalog request
    RunUntilDone();
    EXPECT_EQ(log.CountContaining("ERROR WHILE LOADING STORE: "), 1u);
    // The heading is absent as well, so a failed load does not print an empty shop.
    EXPECT_FALSE(log.Contains("SHOP"));
}

}  // namespace
}  // namespace Economy
