/*
 * Checks how a player's save is split into string values and joined again: gameDataA holds
 * everything but the gates, and gohData_0, gohData_1 and so on hold up to five gates each. Most
 * tests build a player with numbered gates, split it, alter the resulting map and read it back,
 * then compare gate ids. Reading needs both gameDataA and gohData_0; with just one of them it
 * yields a new player. From segment 0 it goes on until an index is missing. A value that can't be
 * parsed fails the read instead of giving a new player.
 */
#include "data/records/UserDataLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/records/PlayerGoHData.h"
#include "data/records/RecordJson.h"

namespace InGameData {
namespace {

// Gate ids run from 1 to count, so with five per segment the gate with id n lands in segment (n -
// 1) / 5. Gate 11, for example, is in segment 2.
PlayerGameData PlayerWithGates(int count) {
    PlayerGameData data;
    data.playerStats.playerLevel = 6;
    // Too large for 32 bits, so a narrowing anywhere on the way to JSON and back would change it.
    data.playerStats.soulsCollected = 9'000'000'000ULL;
    // The positional values are metaDemonId, level, summonCount and usedTechsIds. The field cards
    // is not among them and is written as 0.
    data.demons.push_back(DemonData{3, 5, 2, {1, 4}});
    data.zones.push_back(ZoneData{"z1", 40});
    data.lastSaveDate = "202601051200";
    data.ftueState = 12;
    for (int id = 1; id <= count; ++id) {
        GoHData gate;
        gate.metaGohId = id;
        gate.heat = id * 10;
        data.goh.push_back(gate);
    }
    return data;
}

// Keeps order and duplicates, so comparing these lists also catches gates that were swapped or
// read twice.
std::vector<int> GateIds(const PlayerGameData& data) {
    std::vector<int> ids;
    for (const auto& gate : data.goh) ids.push_back(gate.metaGohId);
    return ids;
}

UserDataLayout::UserData ToUserData(const std::vector<std::pair<std::string, std::string>>& values) {
    return UserDataLayout::UserData(values.begin(), values.end());
}

// Without padding, gohData_10 sorts before gohData_2 as text, so the order of keys in a sorted map
// is not the order of segments.
TEST(UserDataLayout, SegmentKeysAreUnpaddedDecimal) {
    EXPECT_EQ(UserDataLayout::GetGameGoHDataKeyWithIndex(0), "gohData_0");
    EXPECT_EQ(UserDataLayout::GetGameGoHDataKeyWithIndex(12), "gohData_12");
}

TEST(UserDataLayout, SplitsTheGatesIntoSegmentsOfFive) {
    const struct {
        int gates;
        std::vector<size_t> segmentSizes;
    } cases[] = {
        {12, {5, 5, 2}}, {5, {5}}, {6, {5, 1}}, {7, {5, 2}}, {1, {1}}, {10, {5, 5}},
        {0, {0}},  // a player without gates still gets segment 0, so the save loads back
    };
    for (const auto& c : cases) {
        const auto values = UserDataLayout::Split(PlayerWithGates(c.gates));
        // The extra value is gameDataA, which comes first, so segment k sits at index k + 1. The
        // assertion also protects the indexing below.
        ASSERT_EQ(values.size(), c.segmentSizes.size() + 1) << c.gates;
        EXPECT_EQ(values[0].first, "gameDataA");
        for (size_t k = 0; k < c.segmentSizes.size(); ++k) {
            EXPECT_EQ(values[k + 1].first, "gohData_" + std::to_string(k));
            const auto segment = RecordJson::Read<PlayerGoHData>(values[k + 1].second, values[k + 1].first);
            ASSERT_TRUE(segment.Ok()) << segment.Error().Message;
            EXPECT_EQ(segment.Value().goh.size(), c.segmentSizes[k]) << c.gates << " gates, segment " << k;
        }
    }
}

// Pins the exact text, including field order and the defaults of fields that were not set.
// Renaming, moving or adding a field changes the stored format and fails here.
TEST(UserDataLayout, GameDataAHoldsEverythingButTheGates) {
    const auto values = UserDataLayout::Split(PlayerWithGates(3));
    EXPECT_EQ(values[0].second,
              R"({"playerStats":{"scoreWeekly":0,"scoreAllTime":0,"playerLevel":6,"playerXP":0,)"
              R"("soulsCollected":9000000000,"gohsAnihilated":0},"demons":[{"metaDemonId":3,"level":5,"cards":0,)"
              R"("summonCount":2,"usedTechsIds":[1,4]}],"activeChallengeManagerData":{"lastChallengeDate":"200010102020",)"
              R"("challenges":[]},"dailyChestData":{"lastTimeOpened":"200010102020","demonsSummoned":0},)"
              R"("zones":[{"metaZoneId":"z1","deaths":40}],"lastSaveDate":"202601051200","ftueState":12})");
}

TEST(UserDataLayout, ReadJoinsWhatSplitWrote) {
    // Covers no gates, a partly filled segment, a full one, and one or two full segments with a
    // remainder.
    for (int gates : {0, 1, 5, 7, 12}) {
        const auto original = PlayerWithGates(gates);
        const auto values = UserDataLayout::Split(original);
        std::vector<std::string> log;
        const auto back = UserDataLayout::Read(ToUserData(values), [&](const std::string& line) { log.push_back(line); });
        ASSERT_TRUE(back.Ok()) << back.Error().Message;
        // Even with no gates there is a gohData_0, so both required keys are present and nothing
        // is logged.
        EXPECT_TRUE(log.empty());
        EXPECT_EQ(GateIds(back.Value()), GateIds(original));
        EXPECT_EQ(back.Value().playerStats.soulsCollected, original.playerStats.soulsCollected);
        EXPECT_EQ(back.Value().ftueState, 12);
        EXPECT_EQ(back.Value().zones.at(0).deaths, 40);
        // Splitting the result again compares each stored field, not just the few checked above.
        EXPECT_EQ(UserDataLayout::Split(back.Value()), values) << gates << " gates";
    }
}

TEST(UserDataLayout, AStaleLaterSegmentOfALongerSaveIsReadAndAppended) {
    auto userData = ToUserData(UserDataLayout::Split(PlayerWithGates(17)));  // segments 0…3
    // Seventeen gates fill segments 0 to 3. Saving twelve overwrites segments 0 to 2, and segment
    // 2 now holds gates 11 and 12, but segment 3 keeps 16 and 17. The read goes by which keys
    // exist, so it picks up that segment too.
    for (const auto& [key, value] : UserDataLayout::Split(PlayerWithGates(12))) userData[key] = value;
    const auto back = UserDataLayout::Read(userData, nullptr);
    ASSERT_TRUE(back.Ok());
    EXPECT_EQ(GateIds(back.Value()), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 16, 17}));
}

TEST(UserDataLayout, ReadingStopsAtTheFirstMissingSegment) {
    auto userData = ToUserData(UserDataLayout::Split(PlayerWithGates(12)));
    userData.erase("gohData_1");
    const auto back = UserDataLayout::Read(userData, nullptr);
    ASSERT_TRUE(back.Ok());
    // Gates 11 and 12 are still stored in gohData_2, but the gap at index 1 ends the read before
    // it gets there. This is not reported as an error.
    EXPECT_EQ(GateIds(back.Value()), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST(UserDataLayout, OnlyOneOfTheTwoKeysLoadsANewPlayerAndLogs) {
    // Six gates give gohData_0 and gohData_1, so the lookups below find each key the cases name.
    const auto saved = ToUserData(UserDataLayout::Split(PlayerWithGates(6)));
    // Only gohData_0 counts as the second half of a save; gohData_1 next to gameDataA is still
    // "only data A". With neither half present, a new player loads and nothing is logged.
    const struct {
        const char* name;
        std::vector<std::string> keys;
        std::vector<std::string> log;
    } cases[] = {
        {"only A", {"gameDataA"}, {"only data A found while loading player data"}},
        {"A and a later segment", {"gameDataA", "gohData_1"}, {"only data A found while loading player data"}},
        {"only B", {"gohData_0", "gohData_1"}, {"only data B found while loading player data"}},
        {"nothing", {}, {}},
    };
    for (const auto& c : cases) {
        UserDataLayout::UserData userData;
        for (const auto& key : c.keys) userData[key] = saved.at(key);
        // Present in each case, so a foreign key must neither count as player data nor cause a log
        // line.
        userData["unrelatedKey"] = "x";
        std::vector<std::string> log;
        const auto back = UserDataLayout::Read(userData, [&](const std::string& line) { log.push_back(line); });
        ASSERT_TRUE(back.Ok()) << c.name;
        EXPECT_EQ(log, c.log) << c.name;
        const auto& fresh = back.Value();
        EXPECT_TRUE(fresh.goh.empty()) << c.name;
        EXPECT_TRUE(fresh.demons.empty()) << c.name;
        EXPECT_EQ(fresh.playerStats.playerLevel, 0) << c.name;
        EXPECT_EQ(fresh.activeChallengeManagerData.lastChallengeDate, "200010102020") << c.name;
        EXPECT_EQ(fresh.dailyChestData.lastTimeOpened, "200010102020") << c.name;
        EXPECT_EQ(fresh.lastSaveDate, "") << c.name;
    }
}

TEST(UserDataLayout, AnUnreadableValueFailsTheReadNamingItsKey) {
    const struct {
        const char* key;
        const char* value;
        RecordErrorKind kind;
        const char* message;
    } cases[] = {
        {"gameDataA", "{not json", RecordErrorKind::InvalidJson, "gameDataA: not valid JSON: "},
        {"gohData_1", R"({"goh":[{"heat":"hot"}]})", RecordErrorKind::WrongType,
         R"(gohData_1: /goh/0/heat: "hot" is not an int)"},
        {"gohData_0", R"({"goh":5})", RecordErrorKind::WrongType, R"(gohData_0: /goh: 5 is not an array)"},
    };
    for (const auto& c : cases) {
        // Seven gates make two segments, so each case overwrites a value that exists and the rest
        // of the save stays valid.
        auto userData = ToUserData(UserDataLayout::Split(PlayerWithGates(7)));
        userData[c.key] = c.value;
        const auto back = UserDataLayout::Read(userData, nullptr);
        ASSERT_FALSE(back.Ok()) << c.key;
        EXPECT_EQ(back.Error().Kind, c.kind);
        // Searching backwards from position 0 matches only at the start, which makes this a prefix
        // test. The invalid JSON case needs it, because the parser's own text follows the expected
        // part.
        EXPECT_EQ(back.Error().Message.rfind(c.message, 0), 0u) << back.Error().Message;
    }
}

TEST(UserDataLayout, JoinWithAnEmptyGameDataAIsANewPlayer) {
    // The segment itself is valid, yet its gate is dropped: without gameDataA there is no player
    // to attach it to.
    const auto back = UserDataLayout::Join("", {R"({"goh":[{"metaGohId":4}]})"});
    ASSERT_TRUE(back.Ok());
    EXPECT_TRUE(back.Value().goh.empty());
}

TEST(PlayerGoHData, SegmentsKeepTheGateOrder) {
    const auto segments = PlayerGoHData(PlayerWithGates(12)).GetSegmentedGohData();
    ASSERT_EQ(segments.size(), 3u);
    // The third segment starts after two full ones, so its first gate is number 2 * 5 + 1 = 11.
    EXPECT_EQ(segments[2].goh.at(0).metaGohId, 11);
    EXPECT_EQ(segments[2].goh.at(1).metaGohId, 12);
    // No gates give no segments here, whereas Split still writes an empty gohData_0. That extra
    // segment is added by Split and not by this method.
    EXPECT_TRUE(PlayerGoHData(std::vector<GoHData>{}).GetSegmentedGohData().empty());
}

}  // namespace
}  // namespace InGameData
