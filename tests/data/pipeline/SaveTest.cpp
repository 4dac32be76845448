// Saving through the real data manager and writer into a backend on SQLite: the key layout of
// a save, the delayed statistics, write failures, the refused meta write and the periodic save.
#include <algorithm>

#include "data/records/PlayerDemonsData.h"
#include "data/records/RecordJson.h"
#include "tests/data/pipeline/PipelineFixture.h"

namespace PipelineTesting {
namespace {

using SaveTest = PipelineFixture;

// The map is sorted by text, so expected lists have to be in that order too; gohData_10 would come
// before gohData_2.
std::vector<std::string> Keys(const std::map<std::string, std::string>& data) {
    std::vector<std::string> keys;
    for (const auto& [k, v] : data) keys.push_back(k);
    return keys;
}

// The number of gate keys is the gate count divided by five, rounded up, but at least one: 0 and 5
// gates give one key, 7 give two and 11 give three. Writing gohData_0 even without gates matters,
// because a load that finds gameDataA alone treats the player as new.
TEST_F(SaveTest, AWriteSendsGameDataAAndOneKeyPerFiveGates) {
    LogIn();
    struct Case {
        int gates;
        std::vector<std::string> keys;
    };
    const Case cases[] = {
        {0, {"gameDataA", "gohData_0"}},
        {5, {"gameDataA", "gohData_0"}},
        {7, {"gameDataA", "gohData_0", "gohData_1"}},
        {10, {"gameDataA", "gohData_0", "gohData_1"}},
        {11, {"gameDataA", "gohData_0", "gohData_1", "gohData_2"}},
    };
    int device = 0;
    for (const Case& c : cases) {
        NewProcess();
        // A new player for each case, since statistics or extra segments left by the previous one
        // would spoil both the key list and the delay.
        LogIn("writer-" + std::to_string(++device));
        InGameData::PlayerGameData record;
        record.playerStats.scoreWeekly = 12;
        record.playerStats.scoreAllTime = 340;
        for (int g = 0; g < c.gates; ++g) {
            InGameData::GoHData gate;
            // The ids need not exist in the title data, because this record is written but never
            // loaded.
            gate.metaGohId = 100 + g;
            record.goh.push_back(gate);
        }
        writer->WritePlayerGameData(record);
        EXPECT_EQ(Keys(StoredUserData()), c.keys) << c.gates;
        // Whole seconds after the user data's answer.
        const double seconds = SecondsUntilStatistics(12);
        EXPECT_GE(seconds, InGameData::DataWriterPlayFab::MinStatisticsDelaySeconds) << c.gates;
        EXPECT_LE(seconds, InGameData::DataWriterPlayFab::MaxStatisticsDelaySeconds) << c.gates;
        EXPECT_EQ(seconds, static_cast<int>(seconds)) << c.gates;
        EXPECT_EQ(StoredStatistics(), (std::map<std::string, int>{{"score", 12}, {"scoreAllTime", 340}})) << c.gates;
        // Gives the writer a frame to receive the statistics answer. The write is reported once
        // for the whole save, not once per request.
        driver->Frame();
        EXPECT_EQ(writes, (std::vector<DataType>{DataType::Player})) << c.gates;
        EXPECT_TRUE(writeErrors.empty()) << c.gates;
    }
}

// Saves through the manager, checks the stored text, then restarts the game and loads it again as
// the same player.
TEST_F(SaveTest, RequestSaveWritesTheLiveStateWhichTheNextStartLoads) {
    LogInAndLoad();
    manager->SetFtueState(4);
    manager->RequestSave();
    driver->Frame();
    const auto stored = StoredUserData();
    const size_t gates = manager->GatesOfHell().size();
    // One key for gameDataA plus the gate segments, rounded up: 7 gates would give 1 + 11 / 5 = 3.
    EXPECT_EQ(stored.size(), 1 + (gates + 4) / 5);
    auto a = InGameData::RecordJson::Read<InGameData::PlayerDemonsData>(stored.at("gameDataA"), "gameDataA");
    ASSERT_TRUE(a.Ok()) << a.Error().Message;
    EXPECT_EQ(a.Value().ftueState, 4);
    // The player began without saved demons, so this shows that the save contains the whole live
    // collection built from the title.
    EXPECT_EQ(a.Value().demons.size(), ShippedJson("demons")["demons"].size());
    // Lets the delayed statistics go out before the process is replaced.
    EXPECT_GT(SecondsUntilStatistics(12), 0);

    NewProcess();
    LogInAndLoad();
    EXPECT_EQ(manager->FtueState(), 4);
    EXPECT_EQ(manager->GatesOfHell().size(), gates);
}

// Before the load there is no player state to save, so the request is dropped with a log line, and
// neither a write event nor an error event is raised.
TEST_F(SaveTest, RequestSaveBeforeTheLoadSendsNothing) {
    LogIn();
    manager->RequestSave();
    // Long enough to notice a write that was postponed rather than dropped.
    driver->RunFor(10);
    EXPECT_TRUE(StoredUserData().empty());
    EXPECT_TRUE(StoredStatistics().empty());
    EXPECT_TRUE(writes.empty() && writeErrors.empty());
    EXPECT_EQ(log.Count("Save requested before the game data has loaded"), 1u);
}

// A save has two steps, user data and then statistics. A failure in either gives one error event
// and no write event, and a failed first step prevents the second.
TEST_F(SaveTest, AFailedWriteIsReportedAndLoggedAndSendsNoStatistics) {
    struct Case {
        const char* what;
        size_t maxValueBytes;
        bool clientStatistics;
        bool userDataStored;
        std::string error;
    };
    const Case cases[] = {
        {"user data refused", 16, true, false, "Player data writing error: "},
        {"statistics refused", 128 * 1024, false, true, "Player data writing error: "},
    };
    for (const Case& c : cases) {
        settings.MaxUserDataValueBytes = c.maxValueBytes;
        settings.AllowClientStatisticWrites = c.clientStatistics;
        // Settings are handed over when the host opens, so the changed limits need a reopened
        // backend, followed by a new process built on it.
        OpenBackend();
        StoreTitle({});
        NewProcess();
        LogIn();
        log.Clear();
        InGameData::PlayerGameData record;
        record.playerStats.scoreWeekly = 5;
        writer->WritePlayerGameData(record);
        driver->RunFor(12);
        EXPECT_EQ(writeErrors, (std::vector<DataType>{DataType::Player})) << c.what;
        EXPECT_TRUE(writes.empty()) << c.what;
        // User data that was already accepted stays stored when the statistics are refused; the
        // save is not rolled back.
        EXPECT_EQ(!StoredUserData().empty(), c.userDataStored) << c.what;
        EXPECT_TRUE(StoredStatistics().empty()) << c.what;
        const auto lines = log.Texts();
        const auto line = std::ranges::find_if(lines, [&](const std::string& l) { return l.starts_with(c.error); });
        ASSERT_NE(line, lines.end()) << c.what;
        // The log line begins with the short message, and the report starts after this separator.
        EXPECT_NE(line->find(" \n {"), std::string::npos) << "the full report follows: " << *line;
    }
}

TEST_F(SaveTest, TheGameWriterRefusesMetaDataWithoutCallingTheBackend) {
    LogIn();
    // The login goes straight to the host, so the count is taken as it stands and compared after
    // the refused write.
    const int before = backend->Calls();
    writer->WriteMetaData(InGameData::MetaData{});
    driver->Frame();
    EXPECT_EQ(backend->Calls(), before);
    EXPECT_EQ(writeErrors, (std::vector<DataType>{DataType::Meta}));
    EXPECT_EQ(log.Count("Invalid operation. Tried to use a non-admin writer to write admin data."), 1u);
}

// No frame runs between the call and the check, so the delay used after a full save does not apply
// here.
TEST_F(SaveTest, StatisticsAloneAreSentAtOnce) {
    LogIn();
    InGameData::PlayerGameData record;
    record.playerStats.scoreWeekly = 8;
    record.playerStats.scoreAllTime = 9;
    writer->WritePlayerStatistics(record);
    EXPECT_EQ(StoredStatistics(), (std::map<std::string, int>{{"score", 8}, {"scoreAllTime", 9}}));
    EXPECT_TRUE(StoredUserData().empty());
}

// Both conditions are required: the clock state must be running, which excludes fast-forwarding,
// and the load must be finished.
TEST_F(SaveTest, ThePeriodicSaveRunsOnlyWhileTheClockRunsAndTheDataIsLoaded) {
    using Gameplay::GameClockStates;
    struct Case {
        const char* what;
        bool load;
        GameClockStates state;
        bool saves;
    };
    const Case cases[] = {
        {"running and loaded", true, GameClockStates::running, true},
        {"fast-forwarding", true, GameClockStates::fastforward, false},
        {"stopped", true, GameClockStates::stopped, false},
        {"running but not loaded", false, GameClockStates::running, false},
    };
    int device = 0;
    for (const Case& c : cases) {
        NewProcess();
        LogIn("periodic-" + std::to_string(++device));
        if (c.load) LoadAll();
        // Set after NewProcess, which resets the clock state to stopped.
        Gameplay::GameTurnManager::GameClockState = c.state;
        // Stops two seconds short of the check interval; the four seconds below then carry the
        // time two seconds past it, so exactly the first check falls between the two assertions.
        driver->RunFor(InGameData::GameDataManager::SaveCheckSeconds - 2);
        EXPECT_TRUE(StoredUserData().empty()) << c.what << ": the first check ran before the load";
        driver->RunFor(4);
        EXPECT_EQ(!StoredUserData().empty(), c.saves) << c.what;
    }
}

}  // namespace
}  // namespace PipelineTesting
