// The game end to end against the real umbrak-server on a loopback port with a fresh SQLite
// file: in-process through umbrak_game, and as the built program.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "accounts/auth/LoginWithDeviceIdOnStart.h"
#include "apps/umbrak/HeadlessStatus.h"
#include "apps/umbrak/ScriptRunner.h"
#include "tests/apps/umbrak/GameTestSupport.h"
#include "tests/data/backend/ServerProcess.h"

namespace UmbrakGame::Testing {
namespace {

// Google Test builds a new fixture for each test, so a test starts with its own server process, an
// empty database directory and an empty game directory. Both ways of running the game, in-process
// and as the program, talk to that one server.
class ServerGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Start reports failure as text, and an empty string means the server is up. A fatal
        // failure in SetUp makes Google Test skip the test body, so no test runs against a server
        // that did not start.
        const std::string failure = server.Start(serverDir.Path());
        ASSERT_TRUE(failure.empty()) << failure;
    }

    // Games built from these options in one test share gameDir and out, whatever device id they
    // are given. The explicit id decides which account the server sees.
    HeadlessGameOptions Options(const std::string& deviceId = "device-a") {
        auto options = GameOptions(gameDir.Path(), out, server.BaseUrl());
        options.Services.DeviceId = deviceId;
        return options;
    }

    // The built program with `arguments`; its exit code, with stdout and stderr in `output`.
    int RunProgram(const std::string& arguments, std::string& output) {
        const auto log = gameDir.Path() / "program.out";
        // The arguments reach the shell unquoted, so spaces separate them and a path with a space
        // would be split. The order of the redirections matters: stderr is sent to where stdout
        // already points, which puts both in the log.
        const std::string command = std::string(UMBRAK_GAME_BINARY) + " " + arguments + " > " + log.string() + " 2>&1";
        const int status = std::system(command.c_str());
        std::ifstream in(log);
        std::ostringstream text;
        text << in.rdbuf();
        output = text.str();
        // std::system returns a wait status, not an exit code, so it has to be unpacked. The -1
        // for an abnormal end matches none of the exit codes expected in these tests.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Members are destroyed in reverse order, so the server object goes before the directory that
    // holds its database.
    InGameData::Testing::TempDirectory serverDir;
    InGameData::Testing::TempDirectory gameDir;
    InGameData::Testing::ServerProcess server;
    std::ostringstream out;
};

TEST_F(ServerGameTest, AHeadlessGameSavesItsRecordStatisticsAndPurchasesOnTheServer) {
    {
        // The inner scope destroys the game before the server is queried, so the checks after it
        // rest on what was stored and not on the game's memory.
        auto options = Options();
        auto script = GameScript::Parse(R"([{"at": 1, "buy": {"item": "demoncard_1", "currency": "GO"}}])", "s.json");
        // std::get throws if Parse returned something other than a script, so a typing error in
        // the JSON fails the test here.
        options.Script = std::get<GameScript>(std::move(script));
        HeadlessGame game(std::move(options));
        ASSERT_TRUE(game.RunUntilLive(60));
        // SavesStored counts saves the server has accepted, so the wait ends on the first success.
        // The failure count is checked next because a retry could otherwise hide a failed save.
        ASSERT_TRUE(game.RunUntil([&] { return game.Parts().Status->SavesStored() > 0; }, 120));
        EXPECT_EQ(game.Parts().Status->SavesFailed(), 0);
        ASSERT_TRUE(game.RunUntil([&] { return game.Parts().Script->Finished(); }, 30));
        ASSERT_TRUE(game.RunFor(10));  // the statistics follow a stored save 1 to 9 s later
        EXPECT_EQ(game.Parts().Script->Performed(), 1);
        EXPECT_EQ(game.Finish(), ExitCode::Ok);
    }
    // This view speaks to the same server over HTTP and needs its own login. The ticket it gets is
    // passed to the reads below.
    auto backend = BackendView::Http(server.BaseUrl());
    const std::string ticket = backend.LogIn("device-a");
    ASSERT_FALSE(ticket.empty());
    // The purchase: paid in gold, and the starter pack of the first start beside it.
    EXPECT_EQ(backend.Currencies(ticket).at("GO"), 350 - 150);
    EXPECT_EQ(backend.Items(ticket).count("StarterPack"), 1u);
    const auto data = backend.UserData(ticket);
    EXPECT_TRUE(data.contains("gameDataA"));
    // The length alone is compared, since the date itself depends on when the test runs.
    EXPECT_EQ(backend.LastSaveDate(ticket).size(), 12u);
    const auto statistics = backend.Statistics(ticket);
    EXPECT_TRUE(statistics.contains("score"));
    EXPECT_TRUE(statistics.contains("scoreAllTime"));
}

TEST_F(ServerGameTest, ASecondDeviceIsRefusedWhileTheFirstHoldsTheSession) {
    {
        HeadlessGame first(Options("device-a"));
        ASSERT_TRUE(first.RunUntilLive(60));
        // Quit is false here, so the first game was still running when its scope ended. Finish is
        // not called on it, and the session stays held on the server for the second game to run
        // into.
        ASSERT_FALSE(first.Quit());
    }
    // The same account on a second device, linked from the first.
    auto backend = BackendView::Http(server.BaseUrl());
    // The first device's ticket says which account device-b is added to. Without the link the two
    // ids would not share an account and there would be no duplicate login to refuse.
    backend.LinkDevice(backend.LogIn("device-a"), "device-b");

    HeadlessGame second(Options("device-b"));
    // RunFor returns false when the game quits before the time is up, which is the expected
    // outcome here.
    EXPECT_FALSE(second.RunFor(60));  // quits
    EXPECT_EQ(second.Services().Log().CountContaining("Unable to initialize: Duplicated login"), 1u);
    EXPECT_EQ(second.Finish(), ExitCode::SessionRefused);
}

TEST_F(ServerGameTest, TheProgramPlaysHeadlessAndStopsOnMaintenanceOrAForcedUpdateWithTheirExitCodes) {
    std::string output;
    // The three runs below share the data directory and the device id, so the later two start as a
    // returning player. One-second turns let a run of 5 seconds get as far as turn 4.
    const std::string common = "--headless --backend " + server.BaseUrl() + " --data-dir " +
                               (gameDir.Path() / "data").string() + " --device-id program-1 --turn-seconds 1";
    ASSERT_EQ(RunProgram(common + " --run-for 5", output), 0) << output;
    EXPECT_NE(output.find(" turn 4 | level "), std::string::npos) << output;
    EXPECT_NE(output.find("summary:\nturns: "), std::string::npos) << output;

    // The path is relative, so the test has to be started from the directory that contains
    // content. If the file cannot be opened, the parse throws.
    std::ifstream in("content/title/globalConfig.json");
    const json shipped = json::parse(in);
    // The shipped global configuration with other data-version gates.
    auto versions = [&shipped](int underMaintenance, int minimumAllowed) {
        // Working on a copy keeps the gates of one call out of the next. update replaces the two
        // version keys and leaves the other settings as shipped.
        json config = shipped;
        config.update(
            json{{"playFabVersionUnderMaintenance", underMaintenance}, {"minPlayfabVersionAllowed", minimumAllowed}});
        return config.dump();
    };
    auto backend = BackendView::Http(server.BaseUrl());
    // The values 1000 and 1 close the maintenance gate while keeping the minimum version low, so
    // the exit code can be put down to maintenance alone.
    const json stored = backend.Call("Admin/SetTitleData", {{"Key", "globalConfig"}, {"Value", versions(1000, 1)}}, {},
                                     "client-test-secret");
    ASSERT_EQ(stored.value("code", 0), 200) << stored.dump();
    EXPECT_EQ(RunProgram(common + " --run-for 30", output), static_cast<int>(ExitCode::Maintenance)) << output;
    EXPECT_NE(output.find("umbrak: The game is under maintenance"), std::string::npos) << output;

    // This overwrites the same key: 0 lifts the maintenance and a minimum of 1000 is above the
    // game's version, so the other gate is now the one that stops it.
    const json raised = backend.Call("Admin/SetTitleData", {{"Key", "globalConfig"}, {"Value", versions(0, 1000)}}, {},
                                     "client-test-secret");
    ASSERT_EQ(raised.value("code", 0), 200) << raised.dump();
    EXPECT_EQ(RunProgram(common + " --run-for 30", output), static_cast<int>(ExitCode::ForcedUpdate)) << output;
    EXPECT_NE(output.find("umbrak: This version of the game must be updated"), std::string::npos) << output;
}

TEST_F(ServerGameTest, TheProgramRefusesBadInputWithExitCodeTwo) {
    struct Case {
        std::string Arguments;
        std::string Message;
    };
    const auto script = gameDir.Path() / "bad.json";
    std::ofstream(script) << R"([{"at": 0, "collect": {"goh": 1}}])";
    // This script is well formed, but its tap needs a screen. It is refused because of --headless,
    // unlike bad.json, whose collect entry lacks its slot.
    const auto uiScript = gameDir.Path() / "ui.json";
    std::ofstream(uiScript) << R"([{"tap": {"name": "ButtonStore"}}])";
    const Case cases[] = {
        {"--video tv", "--video: expected 'window' or 'offscreen', got 'tv'"},
        {"--video offscreen --size 12", "--size: expected WIDTHxHEIGHT"},
        {"--headless --script " + uiScript.string(), "step 0 (tap name=ButtonStore) acts on the screens"},
        {"--headless --turn-seconds 0", "--turn-seconds"},
        {"--headless --backend ftp://x", "--backend: expected 'embedded' or an http(s):// URL"},
        {"--headless --frobnicate", "frobnicate"},
        {"--headless --script " + script.string(), script.string() + ": /0/collect/slot: missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Arguments);
        std::string output;
        // The data directory is appended after the row's own arguments, so a bad value in the row
        // is still followed by valid ones. Exit code 2 sets refused input apart from the 1 of a
        // game that could not run.
        EXPECT_EQ(RunProgram(c.Arguments + " --data-dir " + (gameDir.Path() / "bad").string(), output), 2);
        EXPECT_NE(output.find(c.Message), std::string::npos) << output;
    }
}

TEST_F(ServerGameTest, TheProgramEndsWithExitCodeOneAndTheCauseOnStderrWhenNothingWorked) {
    struct Case {
        std::string Name;
        std::string Arguments;
        std::string Message;
    };
    // A regular file stands where a parent directory is needed, so a-file/d cannot be created,
    // whatever the permissions of the user running the test.
    std::ofstream(gameDir.Path() / "a-file") << "x";
    const auto damagedId = gameDir.Path() / "damaged-id";
    std::filesystem::create_directories(damagedId);
    // The row that uses this directory passes no --device-id, which forces the program to read the
    // stored id and find it damaged.
    std::ofstream(damagedId / "device-id") << "torn";
    const Case cases[] = {
        {"unreachable", "--backend http://127.0.0.1:1 --device-id p --data-dir " + (gameDir.Path() / "u").string(),
         "umbrak: The game did not start: the backend (http://127.0.0.1:1) did not log the device in: "},
        {"unusable data directory",
         "--backend " + server.BaseUrl() + " --data-dir " + (gameDir.Path() / "a-file" / "d").string(),
         "umbrak: The data directory " + (gameDir.Path() / "a-file" / "d").string() + " cannot be created"},
        {"damaged device id", "--backend " + server.BaseUrl() + " --data-dir " + damagedId.string(),
         "umbrak: The device id file " + (damagedId / "device-id").string() + " is damaged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::string output;
        EXPECT_EQ(RunProgram("--headless --turn-seconds 1 --run-for 10 " + c.Arguments, output), 1) << output;
        EXPECT_NE(output.find(c.Message), std::string::npos) << output;
    }
    // The no-connection popup of the unreachable run (shown every frame) is in the log once.
    std::ifstream log(gameDir.Path() / "u" / "umbrak.log");
    std::string line;
    int popups = 0;
    while (std::getline(log, line)) popups += line.find("Dialog \"No connection\"") != std::string::npos ? 1 : 0;
    // The log is that of the first row, which had its own data directory u. A count of 0 would
    // mean the popup was not logged, and more than 1 that it was logged again on later frames.
    EXPECT_EQ(popups, 1);
}

}  // namespace
}  // namespace UmbrakGame::Testing
