// How a run of the headless game ends, in-process on the embedded backend (a real SQLite file):
// the backend requests still queued at exit or on the way into the background are finished,
// not dropped, within a bound; the summary counts the saves the backend acknowledged; a run in
// which nothing worked ends non-zero with its cause; the device keeps its player when its
// settings file is damaged; the log and the summary read as English for the operator.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "apps/umbrak/HeadlessStatus.h"
#include "apps/umbrak/ScriptRunner.h"
#include "data/backend/FaultInjectingTransport.h"
#include "data/pipeline/GameDataManager.h"
#include "gameplay/gates/GoH.h"
#include "gameplay/gates/GoHSlot.h"
#include "platform/FileDeviceIdentifier.h"
#include "tests/apps/umbrak/GameTestSupport.h"

namespace UmbrakGame::Testing {
namespace {

using InGameData::FaultInjectingTransport;

class GameExitTest : public ::testing::Test {
protected:
    // The game's transport behind a fault layer the test keeps a hand on.
    HeadlessGameOptions Options(const std::string& script = {}) {
        auto options = GameOptions(directory.Path(), out);
        options.Services.WrapTransport = [this](std::unique_ptr<InGameData::IBackendTransport> inner) {
            auto wrapped = std::make_unique<FaultInjectingTransport>(std::move(inner));
            faults = wrapped.get();
            return std::unique_ptr<InGameData::IBackendTransport>(std::move(wrapped));
        };
        if (!script.empty()) options.Script = std::get<GameScript>(GameScript::Parse(script, "script.json"));
        return options;
    }
    int Sent(const std::string& operation) const {
        int count = 0;
        for (const auto& sent : faults->Operations()) count += sent == "Client/" + operation ? 1 : 0;
        return count;
    }
    // The stored first gate's record, as the backend holds it for device-a.
    std::string StoredGate() {
        auto backend = BackendView::Embedded(directory.Path());
        const auto data = backend.UserData(backend.LogIn("device-a"));
        return data.contains("gohData_0") ? data.at("gohData_0") : std::string();
    }

    InGameData::Testing::TempDirectory directory;
    std::ostringstream out;
    FaultInjectingTransport* faults = nullptr;
};

constexpr const char* TwoSummonsAtOneSecond = R"([
    {"at": 1, "summon": {"goh": 1, "slot": 0, "demon": 1}},
    {"at": 1, "summon": {"goh": 1, "slot": 1, "demon": 2}}
])";

TEST_F(GameExitTest, TheLastActionsSavesReachTheBackendAtExitAndTheSummaryCountsWhatWasStored) {
    {
        HeadlessGame game(Options(TwoSummonsAtOneSecond));
        ASSERT_TRUE(game.RunUntilLive());
        // Each request now takes a while, so the run ends with both saves still queued.
        faults->SetDelay(std::chrono::milliseconds(100));
        ASSERT_TRUE(game.RunUntil([&] { return game.Parts().Script->Performed() == 2; }, 5));
        ASSERT_GT(game.Services().Backend().InFlight(), 1);
        EXPECT_EQ(game.Finish(), ExitCode::Ok);
        EXPECT_EQ(game.Services().Backend().InFlight(), 0);
        EXPECT_EQ(game.Services().Log().CountContaining(GameServices::DroppedRequestsLog), 0u);
        // The count is the backend's acknowledgements of the player's record.
        EXPECT_EQ(game.Parts().Status->SavesStored(), Sent("UpdateUserData"));
        EXPECT_NE(out.str().find("saves: " + std::to_string(Sent("UpdateUserData")) + " stored, 0 failed\n"),
                  std::string::npos)
            << out.str();
    }
    const std::string gate = StoredGate();
    EXPECT_NE(gate.find("\"currentDemon\":1"), std::string::npos) << gate.substr(0, 600);
    EXPECT_NE(gate.find("\"currentDemon\":2"), std::string::npos) << gate.substr(0, 600);
}

TEST_F(GameExitTest, WhatCannotBeSentWithinTheBoundIsDroppedAndNamedInTheLog) {
    auto options = Options(TwoSummonsAtOneSecond);
    options.Services.FlushSeconds = 0.2;
    HeadlessGame game(std::move(options));
    ASSERT_TRUE(game.RunUntilLive());
    // A backend far slower than the bound: the first save is under way when the time is up.
    faults->SetDelay(std::chrono::milliseconds(400));
    ASSERT_TRUE(game.RunUntil([&] { return game.Parts().Script->Performed() == 2; }, 5));
    EXPECT_EQ(game.Finish(), ExitCode::Ok);
    const auto lines = game.Services().Log().Lines();
    std::string dropped;
    for (const auto& line : lines)
        if (line.rfind(GameServices::DroppedRequestsLog, 0) == 0) dropped = line;
    // Which of the queued calls were still unsent depends on the machine's speed (on a loaded
    // one a statistics update may sit between the saves); a save always is.
    EXPECT_NE(dropped.find("UpdateUserData"), std::string::npos) << dropped;
}

TEST_F(GameExitTest, GoingToTheBackgroundSendsWhatIsQueuedBeforeTheAppIsAway) {
    HeadlessGame game(Options(TwoSummonsAtOneSecond));
    ASSERT_TRUE(game.RunUntilLive());
    faults->SetDelay(std::chrono::milliseconds(100));
    ASSERT_TRUE(game.RunUntil([&] { return game.Parts().Script->Performed() == 2; }, 5));
    const int storedBefore = game.Parts().Status->SavesStored();
    game.Driver().Suspend();
    // Everything queued has reached the backend by the time the app is in the background (a
    // phone may end it there); the answers wait for the resume.
    EXPECT_EQ(faults->Completed(), static_cast<int>(faults->Operations().size()));
    EXPECT_NE(StoredGate().find("\"currentDemon\":2"), std::string::npos);
    EXPECT_EQ(game.Parts().Status->SavesStored(), storedBefore);
    game.Driver().Resume();
    ASSERT_TRUE(game.RunFor(1));
    EXPECT_EQ(game.Parts().Status->SavesStored(), storedBefore + 2);
}

TEST_F(GameExitTest, ARunInWhichNothingWorkedEndsWithFailureAndItsCause) {
    // The shipped content with its global configuration torn.
    const auto brokenContent = directory.Path() / "broken-content";
    std::filesystem::copy("content", brokenContent, std::filesystem::copy_options::recursive);
    std::ofstream(brokenContent / "title" / "globalConfig.json", std::ios::trunc) << "{ torn";
    std::ofstream(directory.Path() / "a-file") << "x";
    struct Case {
        const char* Name;
        std::string Backend;
        std::filesystem::path DataDir;
        std::filesystem::path ContentDir;
        std::string Cause;
    };
    const Case cases[] = {
        {"unreachable backend", "http://127.0.0.1:1", directory.Path() / "unreachable", "content",
         "the backend (http://127.0.0.1:1) did not log the device in: "},
        {"unknown host", "http://no-such-host.invalid", directory.Path() / "unknown", "content",
         "no-such-host.invalid"},
        {"unusable data directory", "embedded", directory.Path() / "a-file" / "data", "content",
         "The data directory " + (directory.Path() / "a-file" / "data").string() + " cannot be created"},
        {"content the backend cannot import", "embedded", directory.Path() / "broken", brokenContent,
         "globalConfig.json: not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::ostringstream output;
        auto options = GameOptions(c.DataDir, output, c.Backend);
        options.Services.ContentDir = c.ContentDir;
        options.RunFor = 10;
        HeadlessGame game(std::move(options));
        EXPECT_EQ(game.Run(), ExitCode::Failure);
        EXPECT_NE(game.Services().Outcome().Message().find(c.Cause), std::string::npos)
            << game.Services().Outcome().Message();
        // The popup the game shows every frame while the backend is away is logged once.
        EXPECT_LE(game.Services().Log().CountContaining("Dialog \"No connection\""), 1u);
    }
}

TEST_F(GameExitTest, ADamagedSettingsFileKeepsThePlayerAndADamagedIdStopsTheStartNamingTheFile) {
    auto options = Options();
    options.Services.DeviceId.clear();  // the device's own id
    std::string deviceId;
    {
        HeadlessGame game(options);
        ASSERT_TRUE(game.RunUntilLive());
        ASSERT_TRUE(game.RunFor(5));  // the starter pack of the first start
        deviceId = game.Services().DeviceIdentifier().DeviceId();
    }
    std::ofstream(directory.Path() / "settings.txt", std::ios::trunc) << "not settings\x01\x02";
    {
        HeadlessGame game(options);
        ASSERT_TRUE(game.RunUntilLive());
        EXPECT_EQ(game.Services().DeviceIdentifier().DeviceId(), deviceId);
    }
    auto backend = BackendView::Embedded(directory.Path());
    // The same account both times: its starter pack was bought once, on the first start.
    EXPECT_EQ(backend.Items(backend.LogIn(deviceId))["StarterPack"], 1);

    // Both copies gone bad: no guess, the start-up stops and names the file.
    const auto idFile = directory.Path() / Platform::FileDeviceIdentifier::FileName;
    std::ofstream(idFile, std::ios::trunc) << "torn";
    std::ofstream(directory.Path() / "settings.txt", std::ios::trunc) << "not settings\x01\x02";
    {
        HeadlessGame game(options);
        EXPECT_FALSE(game.RunUntilLive());
        EXPECT_TRUE(game.Services().StartupFailed());
        EXPECT_EQ(game.Finish(), ExitCode::Failure);
        EXPECT_NE(game.Services().Outcome().Message().find(idFile.string()), std::string::npos);
    }
    // The user's way out: the id given on the command line plays the same account.
    options.Services.DeviceId = deviceId;
    HeadlessGame game(options);
    ASSERT_TRUE(game.RunUntilLive());
    EXPECT_EQ(backend.Items(backend.LogIn(deviceId))["StarterPack"], 1);
}

TEST_F(GameExitTest, TheLogIsStampedWithRealDatesAndTheSummaryNamesGatesInEnglish) {
    {
        HeadlessGame game(Options());
        ASSERT_TRUE(game.RunUntilLive());
        ASSERT_TRUE(game.RunFor(2));
        EXPECT_EQ(game.Finish(), ExitCode::Ok);
    }
    std::ifstream log(directory.Path() / GameServices::LogFile);
    std::string line;
    int lines = 0;
    while (std::getline(log, line)) {
        ++lines;
        EXPECT_EQ(line.rfind("20", 0), 0u) << line;
    }
    EXPECT_GT(lines, 5);
    EXPECT_NE(out.str().find("gate #1 Rift of Ashvale: open population "), std::string::npos) << out.str();
}

}  // namespace
}  // namespace UmbrakGame::Testing
