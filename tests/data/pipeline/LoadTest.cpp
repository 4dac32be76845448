// Loading through the real reader and data manager from a backend on SQLite: the three reads in
// any order, the starting date, broken title and user data, read errors, the version gate, and
// the queries the data manager answers once loaded.
#include <algorithm>
#include <array>

#include "data/records/PlayerDemonsData.h"
#include "data/records/RecordJson.h"
#include "tests/data/pipeline/PipelineFixture.h"

namespace PipelineTesting {
namespace {

using LoadTest = PipelineFixture;

// Runs the reads in all six orders, each in a new process, with one frame after each read so that
// the answers arrive one at a time. The data manager has to wait for the third answer, whichever
// it is, and build exactly once.
TEST_F(LoadTest, TheThreeReadsInAnyOrderBuildOnceOnTheLast) {
    // Has to start sorted: next_permutation reports found as false when it wraps back to the
    // sorted order, so a different start would skip permutations.
    std::array<int, 3> order{0, 1, 2};
    do {
        NewProcess();
        LogIn();
        // Holds the running total of objectsReady, not the events of each step. {0, 0, 1}
        // therefore means nothing after the first two reads and one build on the third.
        std::vector<int> readyAfterEach;
        for (const int which : order) {
            if (which == 0) reader->ReadStartingDate();
            if (which == 1) reader->ReadMetaData();
            if (which == 2) reader->ReadPlayerGameData();
            driver->Frame();
            readyAfterEach.push_back(objectsReady);
        }
        EXPECT_EQ(readyAfterEach, (std::vector<int>{0, 0, 1})) << order[0] << order[1] << order[2];
        EXPECT_TRUE(manager->FinishedLoading());
        // This player has no saved gates, so the count can match the shipped document only if the
        // build creates a gate for each entry in the title data.
        EXPECT_EQ(manager->GatesOfHell().size(), ShippedJson("goh")["goh"].size());
        // A repeated read after the build changes nothing.
        reader->ReadPlayerGameData();
        // The repeated answer is delivered in this frame; without it the check below would pass
        // before the manager had seen anything.
        driver->Frame();
        EXPECT_EQ(objectsReady, 1);
    } while (std::ranges::next_permutation(order).found);
}

// The manual clock stays at BackendStart throughout, so the expected dates are exact. The fraction
// of a second is dropped, not rounded.
TEST_F(LoadTest, StartingDateIsTheBackendTimeLessTheWholeSecondsSinceStart) {
    LogIn();
    driver->RunFor(3.5);  // answers are taken before the next frame advances time: 3.5 s
    reader->ReadStartingDate();
    driver->Frame();
    ASSERT_EQ(reads, (std::vector<DataType>{DataType::StartingDate}));
    // 3.5 seconds of play count as 3, so the date is 09:29:57; rounding up would give 09:29:56.
    EXPECT_EQ(reader->readMetaData().startingDate, BackendStart.AddSeconds(-3));
    // The title data filling the rest of the record keeps it.
    reader->ReadMetaData();
    driver->Frame();
    // The starting date lives in the same record that the title data fills, so a meta read that
    // replaced the whole record would lose it. The demons check below proves that the title data
    // did arrive.
    EXPECT_EQ(reader->readMetaData().startingDate, BackendStart.AddSeconds(-3));
    EXPECT_FALSE(reader->readMetaData().demons.empty());
}

// Each case damages one title document. The meta read must then raise neither its read event nor
// its error event, leave the objects unbuilt, and write one log line that says where the problem
// is.
TEST_F(LoadTest, BrokenTitleDataFailsTheMetaReadSilentlyNamingTheDocumentAndPath) {
    json badGate = ShippedJson("goh");
    // The second gate is damaged rather than the first, so the expected path /goh/1/timeOpen also
    // proves that the array index is reported correctly.
    badGate["goh"][1]["timeOpen"] = "2024x";
    json badDemon = ShippedJson("demons");
    badDemon["demons"][0]["id"] = "seven";
    struct Case {
        const char* what;
        std::string key;
        // The text stored for the key; nullopt removes the document from the title.
        std::optional<std::string> text;
        std::string logged;
    };
    const Case cases[] = {
        {"last localization key missing", "localization_5", std::nullopt,
         "localization_5: missing from the title data"},
        {"first key missing", "challenges", std::nullopt, "challenges: missing from the title data"},
        {"not JSON", "zones", "{\"zones\": [", "zones"},
        {"bad date", "goh", badGate.dump(), "goh: /goh/1/timeOpen"},
        {"wrong type", "demons", badDemon.dump(), "demons: /demons/0/id"},
    };
    for (const Case& c : cases) {
        // StoreTitle writes the whole title again, which also repairs the document that the
        // previous case damaged.
        StoreTitle({{c.key, c.text}});
        NewProcess();
        // Cleared after the process has started, so that the count below covers just the login and
        // the load.
        log.Clear();
        LogIn();
        LoadAll();
        // Looks for Meta alone, because the starting date and player reads do not depend on the
        // damaged document and may still be reported.
        EXPECT_TRUE(std::ranges::find(reads, DataType::Meta) == reads.end()) << c.what;
        EXPECT_TRUE(readErrors.empty()) << c.what;
        EXPECT_EQ(objectsReady, 0) << c.what;
        EXPECT_EQ(log.CountContaining(c.logged), 1u) << c.what;
    }
}

// A save is split over gameDataA and the gohData keys, and both parts are needed. With neither, or
// with just one, the player starts as new; with both present but one unreadable, the load fails
// instead of falling back to a new player.
TEST_F(LoadTest, UserDataKeysDecideBetweenSavedPlayerNewPlayerAndFailure) {
    InGameData::PlayerGameData saved;
    saved.playerStats.playerLevel = 6;
    saved.lastSaveDate = "202603010800";
    saved.goh.resize(1);
    // Uses an id from the shipped gates so that the saved gate refers to one the title data knows.
    saved.goh[0].metaGohId = ShippedJson("goh")["goh"][0]["id"].get<int>();
    // The two halves of one save: the text for gameDataA, and the first gate segment, which Split
    // places at index 1, right after gameDataA.
    const std::string a = InGameData::RecordJson::Write(InGameData::PlayerDemonsData(saved));
    const std::string b = InGameData::UserDataLayout::Split(saved)[1].second;
    struct Case {
        const char* what;
        std::map<std::string, std::string> data;
        bool loads;
        // Level 6 can come only from the saved record. Level 0 shows that the half that was found
        // has been ignored too, as in the "only A" case, where gameDataA holds level 6.
        int level;
        std::string logged;
    };
    const Case cases[] = {
        {"both keys", {{"gameDataA", a}, {"gohData_0", b}}, true, 6, ""},
        {"no data", {}, true, 0, ""},
        {"only A", {{"gameDataA", a}}, true, 0, "only data A found while loading player data"},
        {"only B", {{"gohData_0", b}}, true, 0, "only data B found while loading player data"},
        {"broken A",
         {{"gameDataA", R"({"playerStats":{"playerLevel":"six"}})"}, {"gohData_0", b}},
         false,
         0,
         "gameDataA: /playerStats/playerLevel"},
        {"broken segment", {{"gameDataA", a}, {"gohData_0", R"({"goh":{}})"}}, false, 0, "gohData_0: /goh"},
    };
    int device = 0;
    for (const Case& c : cases) {
        NewProcess();
        // User data stays in the backend across NewProcess, so each case logs in as another
        // player; otherwise "only A" would still find the segment stored by "both keys".
        LogIn("device-" + std::to_string(++device));
        if (!c.data.empty()) StoreUserData(c.data);
        log.Clear();
        LoadAll();
        EXPECT_EQ(manager->FinishedLoading(), c.loads) << c.what;
        // A failed parse raises no player read event, so the manager never gets its third answer
        // and the load stays unfinished.
        EXPECT_EQ(std::ranges::count(reads, DataType::Player), c.loads ? 1 : 0) << c.what;
        if (c.loads) {
            EXPECT_EQ(reader->readPlayerGameData().playerStats.playerLevel, c.level) << c.what;
        }
        if (!c.logged.empty()) {
            EXPECT_EQ(log.CountContaining(c.logged), 1u) << c.what;
        }
    }
}

// Uses a session the backend never issued, so all three reads are refused. Meta and player
// failures are raised as events, while the failed time read leaves just a log line.
TEST_F(LoadTest, ReadErrorsRaiseTheReadErrorEventAndAFailedTimeReadIsOnlyLogged) {
    backend->SetSession("not-a-ticket");
    LoadAll();
    // The errors come in the order in which LoadAll issues the reads, and StartingDate is absent
    // although that read failed as well.
    EXPECT_EQ(readErrors, (std::vector<DataType>{DataType::Meta, DataType::Player}));
    EXPECT_TRUE(reads.empty());
    EXPECT_EQ(log.CountContaining("ticket"), 1u) << "the time read logs the backend's message";
    EXPECT_FALSE(manager->FinishedLoading());
}

// The gate compares the client's version with three numbers from globalConfig. It needs the meta
// data, so reads answered earlier give no verdict; after that each answer repeats the check. With
// meta first there are three verdicts, with meta last just one.
TEST_F(LoadTest, TheVersionGateRunsAfterEveryReadOnceTheMetaDataIsThere) {
    using E = GameMantainanceError;
    struct Case {
        const char* what;
        // With client 4: a minimum of 5 forces an update and blocks the load, a current version of
        // 5 merely suggests one, and maintenance blocks the load when it equals 4. Maintenance of
        // version 3 has no effect. When both blocking conditions hold, maintenance is the one
        // reported.
        int minimum, current, maintenance, client;
        bool metaFirst;
        std::vector<E> verdicts;
        bool loads;
    };
    const Case cases[] = {
        {"up to date", 1, 4, 0, 4, true, {}, true},
        {"newer version, meta first", 1, 5, 0, 4, true, {E::suggestUpdate, E::suggestUpdate, E::suggestUpdate}, true},
        {"newer version, meta last", 1, 5, 0, 4, false, {E::suggestUpdate}, true},
        {"under maintenance at our version",
         1,
         4,
         4,
         4,
         true,
         {E::underMantainance, E::underMantainance, E::underMantainance},
         false},
        {"maintenance of an older version", 1, 4, 3, 4, true, {}, true},
        {"too old", 5, 6, 0, 4, true, {E::forceUpdate, E::forceUpdate, E::forceUpdate}, false},
        {"maintenance wins over too old", 5, 6, 4, 4, false, {E::underMantainance}, false},
    };
    for (const Case& c : cases) {
        json config = ShippedJson("globalConfig");
        config["minPlayfabVersionAllowed"] = c.minimum;
        config["currentPlayfabVersion"] = c.current;
        config["playFabVersionUnderMaintenance"] = c.maintenance;
        StoreTitle({{"globalConfig", config.dump()}});
        // Assigned in place because the scene container hands out the address of this member, and
        // set before NewProcess so that the new scene starts with the client version under test.
        gameSettings = InGameData::UmbrakGameSettings(c.client);
        NewProcess();
        LogIn();
        // Member pointers let one body run both orders, with the starting date read always in the
        // middle.
        const auto first = c.metaFirst ? &InGameData::DataReaderPlayFab::ReadMetaData
                                       : &InGameData::DataReaderPlayFab::ReadPlayerGameData;
        const auto last = c.metaFirst ? &InGameData::DataReaderPlayFab::ReadPlayerGameData
                                      : &InGameData::DataReaderPlayFab::ReadMetaData;
        (reader->*first)();
        driver->Frame();
        reader->ReadStartingDate();
        driver->Frame();
        (reader->*last)();
        // Each read has had its own frame, so the verdicts can be matched to single answers.
        driver->Frame();
        EXPECT_EQ(verdicts, c.verdicts) << c.what;
        EXPECT_EQ(objectsReady, c.loads ? 1 : 0) << c.what;
        EXPECT_EQ(manager->FinishedLoading(), c.loads) << c.what;
    }
}

// Checks that one load carries the save into the player manager, the demon cards and the data
// manager itself, and copies title settings into the shared game settings.
TEST_F(LoadTest, TheBuildInitializesTheManagersAndRestoresTheSave) {
    LogIn();
    InGameData::PlayerGameData saved;
    saved.playerStats = {.scoreWeekly = 3, .scoreAllTime = 30, .playerLevel = 5, .playerXP = 140};
    const int demonId = ShippedJson("demons")["demons"][0]["id"].get<int>();
    saved.demons = {{.metaDemonId = demonId, .level = 4, .summonCount = 2, .usedTechsIds = {}}};
    saved.lastSaveDate = "202603020815";
    saved.ftueState = 9;
    InGameData::UserDataLayout::UserData values;
    std::map<std::string, std::string> data;
    // Split returns key and text pairs, while StoreUserData takes a map.
    for (auto& [k, v] : InGameData::UserDataLayout::Split(saved)) data[k] = v;
    StoreUserData(data);
    LoadAll();
    ASSERT_TRUE(manager->FinishedLoading());
    EXPECT_EQ(playerManager->PlayerLevel(), 5);
    EXPECT_EQ(playerManager->PlayerXP(), 140);
    EXPECT_EQ(manager->FtueState(), 9);
    // The saved text holds year, month, day, hour and minute, so "202603020815" comes back as
    // 08:15 with zero seconds.
    EXPECT_EQ(manager->LastSaveTime(), Utility::DateTime(2026, 3, 2, 8, 15, 0));
    // No whole second of play has passed before the read, so nothing is subtracted from the
    // backend time.
    EXPECT_EQ(manager->StartingDate(), BackendStart);
    ASSERT_NE(manager->FindDemon(demonId), nullptr);
    EXPECT_EQ(manager->DemonCardsData().GetCard(demonId)->Level(), 4);
    // The one demon in the save was summoned twice, and the demons missing from the save add
    // nothing.
    EXPECT_EQ(manager->GetDemonsUsed(), 2);
    EXPECT_EQ(gameSettings.GohStatsMultipliers(), manager->metaData().globalConfig.gohStatsMultipliers);
    // An unknown id gives a null pointer, so callers of GetGoH have to check the result.
    EXPECT_EQ(manager->GetGoH(-12345), nullptr);
}

// Loads a player whose demons have the given levels, the first `unlocked` of them held in the
// wallet with the given card amounts.
class DemonQueryTest : public PipelineFixture {
protected:
    // Keeps the order of the shipped document; LoadWithDemons relies on it to pair the entry at
    // index i with the id at index i.
    std::vector<int> DemonIds() {
        std::vector<int> ids;
        const json demons = ShippedJson("demons");
        for (const auto& d : demons["demons"]) ids.push_back(d["id"].get<int>());
        return ids;
    }
    // Starts a new process and overwrites the same player's save, so it can be called repeatedly
    // within a test. The list must not be longer than the shipped demon list, since each entry
    // takes an id by index.
    void LoadWithDemons(const std::vector<std::pair<int, int>>& levelAndCards, int playerLevel = 0) {
        NewProcess();
        LogIn();
        const std::vector<int> ids = DemonIds();
        InGameData::PlayerGameData saved;
        saved.playerStats.playerLevel = playerLevel;
        // The wallet belongs to the fixture and outlives NewProcess, so cards from the previous
        // case have to be dropped here.
        wallet.cards.clear();
        for (size_t i = 0; i < levelAndCards.size(); ++i) {
            saved.demons.push_back({.metaDemonId = ids[i], .level = levelAndCards[i].first, .usedTechsIds = {}});
            // An amount of zero is left out of the map, and the wallet reports such a demon as
            // locked.
            if (levelAndCards[i].second > 0) wallet.cards[ids[i]] = levelAndCards[i].second;
        }
        std::map<std::string, std::string> data;
        for (auto& [k, v] : InGameData::UserDataLayout::Split(saved)) data[k] = v;
        StoreUserData(data);
        LoadAll();
        ASSERT_TRUE(manager->FinishedLoading());
    }
};

// Takes the unlocked demons, keeps the three highest levels and divides by how many there are,
// dropping the fraction. {7, 2} gives 9 / 2 = 4, and {9, 1, 8, 8} gives 25 / 3 = 8. With none
// unlocked the result is 0.
TEST_F(DemonQueryTest, HighestAverageLevelIsTheIntegerMeanOfTheTopThreeUnlocked) {
    struct Case {
        std::vector<std::pair<int, int>> levelAndCards;
        int expected;
    };
    const Case cases[] = {
        {{{7, 1}, {2, 1}}, 4},  {{{5, 1}, {4, 1}, {4, 1}}, 4}, {{{9, 1}, {1, 1}, {8, 1}, {8, 1}}, 8},
        {{{12, 0}, {3, 1}}, 3},  // a locked demon does not count
        {{{6, 0}}, 0},
    };
    for (const Case& c : cases) {
        LoadWithDemons(c.levelAndCards);
        EXPECT_EQ(manager->GetHighestDemonsAverageLevel(), c.expected) << ::testing::PrintToString(c.levelAndCards);
    }
}

TEST_F(DemonQueryTest, DemonCountAndLevelUpReadinessFollowTheWalletCards) {
    // Card costs of the shipped table at level L for the first demon's rarity.
    LoadWithDemons({{0, 0}});
    const auto* card = manager->DemonCardsData().GetCard(DemonIds()[0]);
    // Copied into a vector because the loads below destroy this manager; the card pointer must not
    // be used after them.
    const std::vector<int> costs = manager->DemonLevelUpData().GetDemonCardCosts(static_cast<int>(card->Rarity()));
    struct Case {
        const char* what;
        int level, cards;
        int count;
        bool ready;
    };
    // The cost of leaving level L is costs[L]. One card short still counts as owning the demon
    // unless the cost is 1, which leaves zero cards. A level equal to costs.size() has no entry,
    // so even 9999 cards do not make it ready.
    const Case cases[] = {
        {"no cards", 2, 0, 0, false},
        {"one short", 2, costs[2] - 1, costs[2] - 1 > 0 ? 1 : 0, false},
        {"exactly the cost", 2, costs[2], 1, true},
        {"past the table", static_cast<int>(costs.size()), 9999, 1, false},
    };
    for (const Case& c : cases) {
        LoadWithDemons({{c.level, c.cards}});
        EXPECT_EQ(manager->GetDemonCount(), c.count) << c.what;
        EXPECT_EQ(manager->SomeDemonReadyForLevelUp(), c.ready) << c.what;
    }
}

// The rarity is the number of segment limits the level has reached, capped at the last index. With
// {5, 10, 20}, level 4 gives 0, level 7 gives 1 and level 19 gives 2; level 20 reaches all three
// limits but stays at 2.
TEST_F(DemonQueryTest, PlayerRarityFollowsTheLevelReadAtStart) {
    json config = ShippedJson("globalConfig");
    config["floatingBarrels"]["segmentsByLevel"] = {5, 10, 20};
    StoreTitle({{"globalConfig", config.dump()}});
    const std::pair<int, int> cases[] = {{0, 0}, {4, 0}, {5, 1}, {7, 1}, {19, 2}, {20, 2}, {25, 2}};
    for (const auto& [level, rarity] : cases) {
        LoadWithDemons({}, level);
        EXPECT_EQ(manager->GetPlayerRarityByLevel(), rarity) << level;
    }
    LoadWithDemons({}, 7);
    playerManager->AddXP(1'000'000);
    // Confirms that the player has really passed the second limit, where a rarity worked out from
    // the live level would be 2 instead of 1.
    EXPECT_GT(playerManager->PlayerLevel(), 10);
    EXPECT_EQ(manager->GetPlayerRarityByLevel(), 1) << "levels gained in play count from the next start";
}

}  // namespace
}  // namespace PipelineTesting
