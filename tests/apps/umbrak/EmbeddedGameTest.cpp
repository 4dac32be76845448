// The headless game in-process on the embedded backend (a real SQLite file under the data
// directory, the shipped content imported on the first run): what the backend holds after a
// run, a restart, the backend unreachable at start and lost mid-game, damaged local files, and
// scripted actions reaching the saved record.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "accounts/auth/LoginWithDeviceIdOnStart.h"
#include "accounts/auth/UpdateCurrentDeviceId.h"
#include "apps/umbrak/HeadlessStatus.h"
#include "apps/umbrak/ScriptRunner.h"
#include "backend/core/Clock.h"
#include "data/pipeline/GameDataManager.h"
#include "gameplay/clock/GameTurnManager.h"
#include "gameplay/gates/GoH.h"
#include "gameplay/gates/GoHSlot.h"
#include "tests/apps/umbrak/GameTestSupport.h"

namespace UmbrakGame::Testing {
namespace {

using Gameplay::GameTurnManager;
using ::testing::MatchesRegex;

// The line of a refused action, as the simulator writes it too: file, entry, action, the game
// clock's date when it was due, the reason (a regular expression).
std::string Refused(int index, const std::string& action, const std::string& reason) {
    return "script\\.json: /" + std::to_string(index) + ": " + action +
           " refused at [0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}: " + reason;
}

class EmbeddedGameTest : public ::testing::Test {
protected:
    InGameData::Testing::TempDirectory directory;
    std::ostringstream out;

    HeadlessGameOptions Options() { return GameOptions(directory.Path(), out); }
};

TEST_F(EmbeddedGameTest, PlaysLiveTurnsAndTheBackendKeepsTheSaveAndStatistics) {
    {
        HeadlessGame game(Options());
        ASSERT_TRUE(game.RunUntilLive());
        EXPECT_FALSE(game.Quit());
        // A 3-day catch-up of 1-second turns, then live turns with one status line each.
        EXPECT_GE(game.Parts().Status->FastForwardTurns(), 259'000);
        ASSERT_TRUE(game.RunFor(60));
        EXPECT_GE(game.Parts().Status->LiveTurns(), 59);
        EXPECT_LE(game.Parts().Status->LiveTurns(), 61);
        // The periodic save (every 40 s of play) and its delayed statistics.
        ASSERT_TRUE(game.RunUntil([&] { return game.Parts().Status->SavesStored() > 0; }, 60));
        EXPECT_EQ(game.Parts().Status->SavesFailed(), 0);
        EXPECT_EQ(game.Finish(), ExitCode::Ok);
    }
    const std::string text = out.str();
    EXPECT_NE(text.find(" turn 1 | level 0 xp 0 souls 0 | wallet mana 1000 gold 350 rubies 100 | gates open 1 (#1 "),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("summary:\nturns: "), std::string::npos) << text;

    auto backend = BackendView::Embedded(directory.Path());
    const std::string ticket = backend.LogIn("device-a");
    ASSERT_FALSE(ticket.empty());
    const auto data = backend.UserData(ticket);
    EXPECT_TRUE(data.contains("gameDataA"));
    EXPECT_TRUE(data.contains("gohData_0"));
    const auto statistics = backend.Statistics(ticket);
    EXPECT_TRUE(statistics.contains("score"));
    EXPECT_TRUE(statistics.contains("scoreAllTime"));
}

TEST_F(EmbeddedGameTest, ARestartCatchesUpFromTheLastSaveNotFromThreeDaysAgo) {
    Backend::ManualClock clock(Utility::DateTime(2026, 12, 23, 12, 0, 0));
    auto options = Options();
    options.Services.EmbeddedClock = &clock;
    {
        HeadlessGame game(options);
        ASSERT_TRUE(game.RunUntilLive());
        // The periodic save of the 40th second of play.
        ASSERT_TRUE(game.RunFor(45));
    }
    auto backend = BackendView::Embedded(directory.Path());
    EXPECT_EQ(backend.LastSaveDate(backend.LogIn("device-a")), "202612231200");
    // Ten minutes later the content is not imported again, and the same account and save load.
    // The save holds the one-second turns up to 12:00:40: the catch-up replays the 560 after
    // them, not the 40 before them again.
    clock.Set(Utility::DateTime(2026, 12, 23, 12, 10, 0));
    {
        HeadlessGame again(options);
        ASSERT_TRUE(again.RunUntilLive());
        EXPECT_NEAR(again.Parts().Status->FastForwardTurns(), 560, 1);
        ASSERT_TRUE(again.RunFor(5));
    }
    // The starter pack was bought on the first start only.
    EXPECT_EQ(backend.Items(backend.LogIn("device-a")).at("StarterPack"), 1);
}

TEST_F(EmbeddedGameTest, AnUnreachableBackendAtStartIsRetriedEveryFourSecondsUntilItAnswers) {
    Cable cable;
    cable.Unplug();
    auto options = Options();
    options.Services.WrapTransport = cable.Wrapper();
    HeadlessGame game(std::move(options));
    ASSERT_TRUE(game.RunFor(10));
    // Attempts at 0, 4 and 8 seconds; nothing loads meanwhile.
    EXPECT_EQ(game.Parts().Login->Attempts(), 3);
    EXPECT_FALSE(game.Parts().DataManager->FinishedLoading());
    EXPECT_EQ(game.Services().Log().CountContaining("Login result: "), 3u);
    cable.Plug();
    ASSERT_TRUE(game.RunUntilLive(10));
    EXPECT_EQ(game.Parts().Login->Attempts(), 4);
    EXPECT_FALSE(game.Quit());
}

TEST_F(EmbeddedGameTest, ALostBackendFailsSavesButNotTheGameAndTheNextSaveCarriesEverything) {
    Cable cable;
    auto options = Options();
    options.Services.WrapTransport = cable.Wrapper();
    HeadlessGame game(std::move(options));
    ASSERT_TRUE(game.RunUntilLive());
    ASSERT_TRUE(game.RunFor(5));
    cable.Unplug();
    const int turnsBefore = game.Parts().Status->LiveTurns();
    ASSERT_TRUE(game.RunFor(90));
    EXPECT_GE(game.Parts().Status->LiveTurns(), turnsBefore + 89);
    EXPECT_GE(game.Parts().Status->SavesFailed(), 2);
    EXPECT_GE(game.Services().Log().CountContaining("Player data writing error"), 2u);

    cable.Plug();
    const auto plugged = GameTurnManager::CurrentDate();
    const int storedBefore = game.Parts().Status->SavesStored();
    ASSERT_TRUE(game.RunUntil([&] { return game.Parts().Status->SavesStored() > storedBefore; }, 60));
    auto backend = BackendView::Embedded(directory.Path());
    const auto saved = Actions::ActionScript::ParseDate(backend.LastSaveDate(backend.LogIn("device-a")));
    ASSERT_TRUE(saved);
    // The save after the return is the whole state of its moment (stamped after the outage,
    // to the minute), not a replay of what failed to go out.
    EXPECT_GE(*saved,
              Utility::DateTime(plugged.Year(), plugged.Month(), plugged.Day(), plugged.Hour(), plugged.Minute()));
}

TEST_F(EmbeddedGameTest, AResumeAfterALongPauseReloadsTheGameWhichGoesOnWithTheScript) {
    auto parsed = GameScript::Parse(R"([
        {"at": 0, "summon": {"goh": 1, "slot": 0, "demon": 1}},
        {"at": 20, "save": {}}
    ])",
                                    "script.json");
    auto options = Options();
    options.Script = std::get<GameScript>(std::move(parsed));
    HeadlessGame game(std::move(options));
    ASSERT_TRUE(game.RunUntilLive());
    ASSERT_TRUE(game.RunFor(2));
    ASSERT_EQ(game.Parts().Script->Performed(), 1);
    const int liveBefore = game.Parts().Status->LiveTurns();

    // Four minutes in the background: the resume reloads the main scene, which logs in and
    // loads again; the run's counts and the script's progress carry on.
    game.Driver().Suspend();
    game.Driver().AdvanceRealTime(240);
    game.Driver().Resume();
    // A second start-up: the new scene's clock anchors again.
    ASSERT_TRUE(game.RunUntil([&] { return game.Services().Log().CountContaining("Simulation Began") == 2; }, 30));
    ASSERT_TRUE(game.RunUntilLive());
    EXPECT_EQ(game.Parts().Login->Attempts(), 1);
    ASSERT_TRUE(game.RunUntil([&] { return game.Parts().Script->Finished(); }, 60));
    EXPECT_EQ(game.Parts().Script->Performed(), 2);
    EXPECT_EQ(game.Parts().Script->Refused(), 0);
    // Live turns go on; those the save already holds (its clock, on virtual time, ran ahead of
    // the server's) are not played again, so they resume a little later.
    EXPECT_TRUE(game.RunUntil([&] { return game.Parts().Status->LiveTurns() >= liveBefore + 2; }, 60));
    // The summoned demon came back with the reload's data.
    EXPECT_NE(game.Parts().DataManager->GetGoH(1)->SlotList()[0]->CurrentDemon(), nullptr);
}

TEST_F(EmbeddedGameTest, TheDailyChestOpensAfterFiveSummonsAndNotBefore) {
    auto parsed = GameScript::Parse(R"([
        {"at": 0, "openDailyChest": {}},
        {"at": 0, "summon": {"goh": 1, "slot": 0, "demon": 1}},
        {"at": 0, "summon": {"goh": 1, "slot": 1, "demon": 2}},
        {"at": 0, "summon": {"goh": 1, "slot": 2, "demon": 3}},
        {"at": 3700, "collect": {"goh": 1, "slot": 0}},
        {"at": 3700, "collect": {"goh": 1, "slot": 1}},
        {"at": 3701, "summon": {"goh": 1, "slot": 0, "demon": 1}},
        {"at": 3701, "summon": {"goh": 1, "slot": 1, "demon": 2}},
        {"at": 3702, "openDailyChest": {}}
    ])",
                                    "script.json");
    auto options = Options();
    options.Script = std::get<GameScript>(std::move(parsed));
    HeadlessGame game(std::move(options));
    ASSERT_TRUE(game.RunUntilLive());
    ASSERT_TRUE(game.RunUntil([&] { return game.Parts().Script->Finished(); }, 4000));
    ASSERT_EQ(game.Parts().Script->Refused(), 1);
    EXPECT_THAT(game.Parts().Script->Refusals()[0],
                MatchesRegex(Refused(0, "openDailyChest", "The daily chest cannot be opened yet")));
    EXPECT_EQ(game.Parts().Script->Performed(), 8);
}

TEST_F(EmbeddedGameTest, DamagedSettingsAndBackupFilesGiveDefaultsWithAWarning) {
    std::filesystem::create_directories(directory.Path() / "dataBackups");
    std::ofstream(directory.Path() / "settings.txt") << "not settings\x01\x02";
    std::ofstream(directory.Path() / "dataBackups" / "Meta_downloaded_20260101000000.txt") << "{ torn";
    HeadlessGame game(Options());
    ASSERT_TRUE(game.RunUntilLive());
    EXPECT_TRUE(game.Services().Settings().LoadedCorruptFile());
    EXPECT_GE(game.Services().Log().Warnings(), 1u);
    ASSERT_TRUE(game.RunFor(3));
    EXPECT_GE(game.Parts().Status->LiveTurns(), 2);
}

TEST_F(EmbeddedGameTest, TheFirstDeviceIsDroppedOnceASecondOneTakesTheSessionOver) {
    Backend::ManualClock clock(Utility::DateTime(2026, 12, 23, 12, 0, 0));
    auto options = Options();
    options.Services.EmbeddedClock = &clock;
    HeadlessGame game(std::move(options));
    ASSERT_TRUE(game.RunUntilLive());

    // The same account on a second device, which claims it once the first one's lease lapsed.
    auto backend = BackendView::Embedded(directory.Path(), &clock);
    backend.LinkDevice(backend.LogIn("device-a"), "device-b");
    clock.Advance(Utility::TimeSpan::FromSeconds(181));
    ASSERT_TRUE(backend.ClaimOn("device-b"));

    // The guard's next renewal finds the account taken: the scene reloads, its login is refused
    // and the game quits.
    EXPECT_FALSE(game.RunFor(200));
    EXPECT_EQ(game.Finish(), ExitCode::SessionRefused);
}

TEST_F(EmbeddedGameTest, ScriptedActionsGoThroughTheGameAndReachTheSavedRecord) {
    auto parsed = GameScript::Parse(R"([
        {"at": 0, "summon": {"goh": 1, "slot": 0, "demon": 1}},
        {"at": 1, "summon": {"goh": 1, "slot": 0, "demon": 2}},
        {"at": 2, "collect": {"goh": 1, "slot": 0}},
        {"at": 3, "claimReward": {"goh": 1}},
        {"at": 4, "summon": {"goh": 99, "slot": 0, "demon": 1}},
        {"at": 5, "buy": {"item": "demoncard_1"}},
        {"at": 6, "link": {"provider": "google"}},
        {"at": 7, "nickname": {"name": "Azazel"}},
        {"at": 8, "save": {}}
    ])",
                                    "script.json");
    ASSERT_TRUE(std::holds_alternative<GameScript>(parsed));
    auto options = Options();
    options.Script = std::get<GameScript>(std::move(parsed));
    {
        HeadlessGame game(std::move(options));
        ASSERT_TRUE(game.RunUntilLive());
        ASSERT_TRUE(game.RunUntil([&] { return game.Parts().Script->Finished(); }, 30));
        ASSERT_TRUE(game.RunFor(12));  // the saved statistics follow 1 to 9 s later
        auto* runner = game.Parts().Script;
        EXPECT_TRUE(runner->UsesGameWallet());
        EXPECT_EQ(runner->Performed(), 5) << out.str();
        ASSERT_EQ(runner->Refused(), 4);
        EXPECT_THAT(runner->Refusals()[0], MatchesRegex(Refused(1, "summon", "Slot Occupied")));
        EXPECT_THAT(runner->Refusals()[1], MatchesRegex(Refused(2, "collect", "Demon 1 not ready.*")));
        EXPECT_THAT(runner->Refusals()[2], MatchesRegex(Refused(3, "claimReward", "Gate 1 is open: no reward to claim yet")));
        EXPECT_THAT(runner->Refusals()[3], MatchesRegex(Refused(4, "summon", "Gate 99 does not exist")));
        const auto* slot = game.Parts().DataManager->GetGoH(1)->SlotList()[0];
        ASSERT_NE(slot->CurrentDemon(), nullptr);
    }
    EXPECT_THAT(out.str(), ::testing::ContainsRegex("script\\.json: /0: summon done at [0-9: -]{19}\n"));
    auto backend = BackendView::Embedded(directory.Path());
    const auto data = backend.UserData(backend.LogIn("device-a"));
    ASSERT_TRUE(data.contains("gohData_0"));
    // The purchase was paid in gold on the backend.
    const std::string ticket = backend.LogIn("device-a");
    EXPECT_EQ(backend.Currencies(ticket).at("GO"), 350 - 150);
    // The outside identity is linked and the nickname set.
    const json account = backend.Call("Client/GetAccountInfo", json::object(), ticket);
    const json info = account.value("data", json::object()).value("AccountInfo", json::object());
    EXPECT_TRUE(info.contains("GoogleInfo")) << account.dump();
    EXPECT_EQ(info.value("TitleInfo", json::object()).value("DisplayName", std::string()), "Azazel") << account.dump();
    // The summoned demon is in the first gate's first slot of the stored record.
    const json goh = json::parse(data.at("gohData_0"));
    EXPECT_NE(goh.dump().find("\"currentDemon\":1"), std::string::npos) << goh.dump().substr(0, 600);
}

}  // namespace
}  // namespace UmbrakGame::Testing
