// Statistics, their versions and resets, and leaderboards, through the entry point.
#include "backend/core/StatisticService.h"
#include "tests/backend/BackendFixture.h"

namespace Backend::Testing {
namespace {

using nlohmann::json;
using Utility::DateTime;
using Utility::TimeSpan;

// Write and Define hand back the reply as it came, so a test can check a refusal too, while Board
// counts a refusal as a failure. Tests move the fixture's clock by hand to order writes and to
// cross reset boundaries.
class StatisticsApiTest : public BackendFixture {
protected:
    // Without a version the key is left out, so the write goes to the current version. {update}
    // becomes an array of one, since nlohmann makes an object only of pairs that start with a
    // string.
    Reply Write(const Player& p, const std::string& name, int value, std::optional<uint32_t> version = std::nullopt) {
        json update = {{"StatisticName", name}, {"Value", value}};
        if (version) update["Version"] = *version;
        return Call("/Client/UpdatePlayerStatistics", {{"Statistics", {update}}}, p.Ticket);
    }
    Reply Define(const std::string& name, const std::string& aggregation, const std::string& interval) {
        return Admin("/Admin/CreatePlayerStatisticDefinition",
                     {{"StatisticName", name}, {"AggregationMethod", aggregation}, {"VersionChangeInterval", interval}});
    }
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a
    // refusal the caller gets null, on which ["Leaderboard"] still works and has size 0, so the
    // test goes on to its own checks.
    json Board(const Player& p, const json& request) {
        Reply r = Call("/Client/GetLeaderboard", request, p.Ticket);
        EXPECT_TRUE(r.Ok()) << r.Body.dump();
        return r.Ok() ? r.Data() : json();
    }
    // The index ties it all together: player 3 logs in as dev-3 and is shown as player3, so tests
    // can work out the expected row from the place in the vector.
    std::vector<Player> Players(int count) {
        std::vector<Player> players;
        for (int i = 0; i < count; ++i) {
            players.push_back(LoginDevice("dev-" + std::to_string(i)));
            Call("/Client/UpdateUserTitleDisplayName", {{"DisplayName", "player" + std::to_string(i)}},
                 players.back().Ticket);
        }
        return players;
    }
};

TEST_F(StatisticsApiTest, AggregationDecidesTheStoredValue) {
    Player p = LoginDevice("dev-a");
    struct Case {
        const char* method;
        int expected;
    };
    // After 5 and then 3, Last and Min hold 3, Max holds 5 and Sum 8. Min would be 0 if a first
    // write were compared with an assumed zero.
    for (Case c : {Case{"Last", 3}, Case{"Min", 3}, Case{"Max", 5}, Case{"Sum", 8}}) {
        std::string name = std::string("stat") + c.method;
        ASSERT_TRUE(Define(name, c.method, "Never").Ok());
        ASSERT_TRUE(Write(p, name, 5).Ok());
        ASSERT_TRUE(Write(p, name, 3).Ok());
        Reply r = Call("/Client/GetPlayerStatistics", {{"StatisticNames", {name}}}, p.Ticket);
        ASSERT_EQ(r.Data()["Statistics"].size(), 1u) << c.method;
        EXPECT_EQ(r.Data()["Statistics"][0]["Value"], c.expected) << c.method;
        EXPECT_EQ(r.Data()["Statistics"][0]["Version"], 0) << c.method;
    }
    // Both values fit an int by themselves; 2147483000 + 1000 = 2147484000 passes the limit of
    // 2147483647, so it is the stored sum that is refused.
    ASSERT_TRUE(Define("sum", "Sum", "Never").Ok());
    ASSERT_TRUE(Write(p, "sum", 2147483000).Ok());
    EXPECT_EQ(Write(p, "sum", 1000).Error(), "StatisticValueAggregationOverflow");
}

TEST_F(StatisticsApiTest, UndefinedStatisticsAreCreatedOnFirstWriteAndAllAreListed) {
    Player p = LoginDevice("dev-a");
    ASSERT_TRUE(Call("/Client/UpdatePlayerStatistics",
                     {{"Statistics", {{{"StatisticName", "score"}, {"Value", 10}}, {{"StatisticName", "scoreAllTime"}, {"Value", 30}}}}},
                     p.Ticket)
                    .Ok());
    Reply all = Call("/Client/GetPlayerStatistics", json::object(), p.Ticket);
    ASSERT_EQ(all.Data()["Statistics"].size(), 2u);
    Reply defs = Admin("/Admin/GetPlayerStatisticDefinitions", json::object());
    EXPECT_EQ(defs.Data()["Statistics"][0]["AggregationMethod"], "Last");
    EXPECT_EQ(defs.Data()["Statistics"][0]["VersionChangeInterval"], "Never");
    // The client's write has already defined score, so defining it again is a conflict.
    EXPECT_EQ(Define("score", "Max", "Week").Error(), "StatisticNameConflict");
}

TEST_F(StatisticsApiTest, BadStatisticUpdatesAreRefused) {
    Player p = LoginDevice("dev-a");
    struct Case {
        const char* what;
        json request;
        std::string error;
    };
    // Each request breaks one rule. 3000000000 is fine as JSON but above the int limit of
    // 2147483647, and version 3 lies ahead of a statistic that has not been written yet.
    const Case cases[] = {
        {"no list", json::object(), "InvalidParams"},
        {"empty list", {{"Statistics", json::array()}}, "InvalidParams"},
        {"no name", {{"Statistics", {{{"Value", 1}}}}}, "InvalidParams"},
        {"value too large", {{"Statistics", {{{"StatisticName", "s"}, {"Value", 3000000000LL}}}}}, "InvalidParams"},
        {"text value", {{"Statistics", {{{"StatisticName", "s"}, {"Value", "1"}}}}}, "InvalidParams"},
        {"future version", {{"Statistics", {{{"StatisticName", "s"}, {"Value", 1}, {"Version", 3}}}}},
         "StatisticVersionInvalid"},
    };
    for (const Case& c : cases) EXPECT_EQ(Call("/Client/UpdatePlayerStatistics", c.request, p.Ticket).Error(), c.error) << c.what;

    // The ticket from before Start is used again, so the 1082 below has to come from the setting
    // and not from a lost session.
    settings.AllowClientStatisticWrites = false;
    Start();
    EXPECT_EQ(Write(p, "s", 1).ErrorCode(), 1082);
    EXPECT_TRUE(Admin("/Server/UpdatePlayerStatistics",
                      {{"PlayFabId", p.PlayFabId}, {"Statistics", {{{"StatisticName", "s"}, {"Value", 1}}}}})
                    .Ok());
}

TEST_F(StatisticsApiTest, LeaderboardPositionsAreZeroBasedAndTiesRankWhoGotThereFirst) {
    std::vector<Player> ps = Players(5);
    const int values[] = {40, 70, 40, 10, 70};  // written in this order, a minute apart
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(Write(ps[i], "score", values[i]).Ok());
        clock.Advance(TimeSpan(0, 0, 1, 0));
    }
    json board = Board(ps[0], {{"StatisticName", "score"}, {"StartPosition", 0}});
    ASSERT_EQ(board["Leaderboard"].size(), 5u);
    // 70 was reached by player 1 before player 4, and 40 by player 0 before player 2, which gives
    // 1, 4, 0, 2, 3.
    const int expectedOrder[] = {1, 4, 0, 2, 3};
    for (int pos = 0; pos < 5; ++pos) {
        const json& row = board["Leaderboard"][pos];
        EXPECT_EQ(row["Position"], pos);
        EXPECT_EQ(row["PlayFabId"], ps[expectedOrder[pos]].PlayFabId) << pos;
        EXPECT_EQ(row["DisplayName"], "player" + std::to_string(expectedOrder[pos]));
        EXPECT_EQ(row["StatValue"], values[expectedOrder[pos]]);
    }
    EXPECT_EQ(board["Version"], 0);
    // score came into being with its first write and so never resets; the key is left out
    // altogether, not sent as null.
    EXPECT_FALSE(board.contains("NextReset"));

    // Rewriting the same value keeps the earlier arrival time.
    ASSERT_TRUE(Write(ps[1], "score", 70).Ok());
    // Player 1 writes 70 again minutes after player 4 got there; had that write renewed the time,
    // player 4 would lead.
    EXPECT_EQ(Board(ps[0], {{"StatisticName", "score"}, {"StartPosition", 0}})["Leaderboard"][0]["PlayFabId"], ps[1].PlayFabId);

    json page = Board(ps[0], {{"StatisticName", "score"}, {"StartPosition", 1}, {"MaxResultsCount", 2}});
    ASSERT_EQ(page["Leaderboard"].size(), 2u);
    EXPECT_EQ(page["Leaderboard"][0]["Position"], 1);
    // A start past the end and an unknown statistic are both answered with success and an empty
    // list, since Board fails on a refusal.
    EXPECT_TRUE(Board(ps[0], {{"StatisticName", "score"}, {"StartPosition", 9}})["Leaderboard"].empty());
    EXPECT_TRUE(Board(ps[0], {{"StatisticName", "never-written"}, {"StartPosition", 0}})["Leaderboard"].empty());
}

TEST_F(StatisticsApiTest, PageSizesAreOneToAHundredWithTenByDefault) {
    std::vector<Player> ps;
    // Twelve rows are more than the default of 10 and fewer than the maximum of 100, so the three
    // sizes below give 10, 12 and 1.
    for (int i = 0; i < 12; ++i) {
        ps.push_back(LoginDevice("d" + std::to_string(i)));
        ASSERT_TRUE(Write(ps.back(), "score", i).Ok());
    }
    EXPECT_EQ(Board(ps[0], {{"StatisticName", "score"}, {"StartPosition", 0}})["Leaderboard"].size(), 10u);
    EXPECT_EQ(Board(ps[0], {{"StatisticName", "score"}, {"StartPosition", 0}, {"MaxResultsCount", 100}})["Leaderboard"].size(),
              12u);
    EXPECT_EQ(Board(ps[0], {{"StatisticName", "score"}, {"StartPosition", 0}, {"MaxResultsCount", 1}})["Leaderboard"].size(), 1u);
    // 0 and 101 are the nearest values outside the range. They are refused, not clamped, and
    // errorDetails names the field at fault.
    for (int bad : {0, 101, -1}) {
        Reply r = Call("/Client/GetLeaderboard", {{"StatisticName", "score"}, {"StartPosition", 0}, {"MaxResultsCount", bad}},
                       ps[0].Ticket);
        EXPECT_EQ(r.Error(), "InvalidParams") << bad;
        EXPECT_TRUE(r.Body["errorDetails"].contains("MaxResultsCount")) << bad;
    }
    EXPECT_EQ(Call("/Client/GetLeaderboard", {{"StatisticName", "score"}, {"StartPosition", -1}}, ps[0].Ticket).Error(),
              "InvalidParams");
}

TEST_F(StatisticsApiTest, AroundPlayerCentresThePlayerAndShowsNewPlayersLast) {
    std::vector<Player> ps = Players(7);
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(Write(ps[i], "score", 100 - i * 10).Ok());  // ranks 0…5
    auto around = [&](const Player& p, int count) {
        Reply r = Call("/Client/GetLeaderboardAroundPlayer", {{"StatisticName", "score"}, {"MaxResultsCount", count}}, p.Ticket);
        EXPECT_TRUE(r.Ok()) << r.Body.dump();
        std::vector<int> positions;
        for (const json& row : r.Data()["Leaderboard"]) positions.push_back(row["Position"]);
        return std::make_pair(positions, r.Data()["Leaderboard"]);
    };
    struct Case {
        int player;
        int count;
        std::vector<int> positions;
    };
    // The window puts the player in the middle, with the odd row out below: rank 2 with 4 rows
    // gives 1 to 4. At the ends it shifts to stay full, so rank 0 gets 0 to 2 and rank 5 gets 3 to
    // 5, and it shrinks only when the board is shorter than asked. Player 6 has no score and
    // counts as position 6 in their own view alone: the view of player 3 with 10 rows ends at 5.
    const Case cases[] = {
        {3, 1, {3}},          {3, 3, {2, 3, 4}},       {0, 3, {0, 1, 2}},
        {5, 3, {3, 4, 5}},    {2, 4, {1, 2, 3, 4}},    {3, 10, {0, 1, 2, 3, 4, 5}},
        {6, 1, {6}},          {6, 3, {4, 5, 6}},
    };
    for (const Case& c : cases) EXPECT_EQ(around(ps[c.player], c.count).first, c.positions) << c.player << "/" << c.count;
    // The row of a player without a score is made up for the reply, with value 0 and the display
    // name filled in.
    auto [positions, rows] = around(ps[6], 1);
    EXPECT_EQ(rows[0]["PlayFabId"], ps[6].PlayFabId);
    EXPECT_EQ(rows[0]["StatValue"], 0);
    EXPECT_EQ(rows[0]["DisplayName"], "player6");
}

TEST_F(StatisticsApiTest, WeeklyStatisticsStartANewVersionAtMondayMidnightUtc) {
    ASSERT_TRUE(Define("score", "Max", "Week").Ok());
    ASSERT_TRUE(Define("scoreAllTime", "Max", "Never").Ok());
    clock.Set(DateTime(2026, 1, 11, 23, 59, 0));  // Sunday
    Player p = LoginDevice("dev-a");
    ASSERT_TRUE(Write(p, "score", 50).Ok());
    ASSERT_TRUE(Write(p, "scoreAllTime", 50).Ok());
    json before = Board(p, {{"StatisticName", "score"}, {"StartPosition", 0}});
    EXPECT_EQ(before["Version"], 0);
    EXPECT_EQ(before["NextReset"], "2026-01-12T00:00:00.000Z");

    clock.Set(DateTime(2026, 1, 12, 0, 0, 0));  // Monday 00:00 UTC
    // Logs in again because the clock has moved; the same device gives the same player, whose old
    // score is read back below.
    p = LoginDevice("dev-a");
    json after = Board(p, {{"StatisticName", "score"}, {"StartPosition", 0}});
    // Nothing has been written since midnight, so reading the board is enough to see the new
    // version.
    EXPECT_EQ(after["Version"], 1);
    EXPECT_TRUE(after["Leaderboard"].empty());
    EXPECT_EQ(after["NextReset"], "2026-01-19T00:00:00.000Z");
    json old = Board(p, {{"StatisticName", "score"}, {"StartPosition", 0}, {"Version", 0}});
    EXPECT_EQ(old["Leaderboard"][0]["StatValue"], 50);
    EXPECT_EQ(Call("/Client/GetLeaderboard", {{"StatisticName", "score"}, {"StartPosition", 0}, {"Version", 2}}, p.Ticket).Error(),
              "LeaderboardVersionNotAvailable");
    EXPECT_EQ(Board(p, {{"StatisticName", "scoreAllTime"}, {"StartPosition", 0}})["Leaderboard"][0]["StatValue"], 50);

    EXPECT_EQ(Write(p, "score", 10, 0).Error(), "StatisticVersionClosedForWrites");
    ASSERT_TRUE(Write(p, "score", 10, 1).Ok());
    Reply mine = Call("/Client/GetPlayerStatistics", {{"StatisticNames", {"score"}}}, p.Ticket);
    // Max starts afresh in each version: 10 stands, though version 0 holds 50.
    EXPECT_EQ(mine.Data()["Statistics"][0]["Value"], 10);
    EXPECT_EQ(mine.Data()["Statistics"][0]["Version"], 1);
    Reply older = Call("/Client/GetPlayerStatistics",
                       {{"StatisticNameVersions", {{{"StatisticName", "score"}, {"Version", 0}}}}}, p.Ticket);
    EXPECT_EQ(older.Data()["Statistics"][0]["Value"], 50);

    // Three quiet weeks later the next write lands in exactly one newer version.
    clock.Set(DateTime(2026, 2, 4, 12, 0, 0));
    p = LoginDevice("dev-a");
    ASSERT_TRUE(Write(p, "score", 1).Ok());
    // Three Mondays have passed, 19 and 26 January and 2 February, yet the version goes from 1 to
    // 2 and not to 4.
    EXPECT_EQ(Board(p, {{"StatisticName", "score"}, {"StartPosition", 0}})["Version"], 2);
}

TEST_F(StatisticsApiTest, ResetBoundariesOfEveryInterval) {
    using Interval = Storage::StatisticResetInterval;
    struct Case {
        Interval interval;
        DateTime now;
        DateTime start;
        std::optional<DateTime> next;
    };
    // A period includes its start and excludes its end: midnight on 1 March belongs to that day,
    // and its next reset is 2 March. Weeks begin on Monday even across a new year, so Wednesday 31
    // December 2025 falls in the week from 29 December. Never has no next reset, and its one
    // period starts at MinValue.
    const Case cases[] = {
        {Interval::Hour, DateTime(2026, 3, 1, 13, 59, 59), DateTime(2026, 3, 1, 13, 0, 0), DateTime(2026, 3, 1, 14, 0, 0)},
        {Interval::Day, DateTime(2026, 3, 1, 0, 0, 0), DateTime(2026, 3, 1), DateTime(2026, 3, 2)},
        {Interval::Week, DateTime(2026, 1, 12, 0, 0, 0), DateTime(2026, 1, 12), DateTime(2026, 1, 19)},
        {Interval::Week, DateTime(2026, 1, 18, 23, 59, 59), DateTime(2026, 1, 12), DateTime(2026, 1, 19)},
        {Interval::Week, DateTime(2025, 12, 31, 8, 0, 0), DateTime(2025, 12, 29), DateTime(2026, 1, 5)},
        {Interval::Month, DateTime(2026, 12, 31, 23, 0, 0), DateTime(2026, 12, 1), DateTime(2027, 1, 1)},
        {Interval::Month, DateTime(2024, 2, 29, 12, 0, 0), DateTime(2024, 2, 1), DateTime(2024, 3, 1)},
        {Interval::Never, DateTime(2026, 1, 1), DateTime::MinValue(), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StatisticService::PeriodStart(c.interval, c.now), c.start) << c.now.ToString();
        EXPECT_EQ(StatisticService::NextReset(c.interval, c.now), c.next) << c.now.ToString();
    }
}

TEST_F(StatisticsApiTest, IncrementingAVersionByHandStartsAnEmptyBoard) {
    Player p = LoginDevice("dev-a");
    ASSERT_TRUE(Write(p, "score", 5).Ok());
    Reply inc = Admin("/Admin/IncrementPlayerStatisticVersion", {{"StatisticName", "score"}});
    ASSERT_TRUE(inc.Ok()) << inc.Body.dump();
    EXPECT_EQ(inc.Data()["StatisticVersion"]["Version"], 1);
    EXPECT_TRUE(Board(p, {{"StatisticName", "score"}, {"StartPosition", 0}})["Leaderboard"].empty());
    EXPECT_EQ(Admin("/Admin/IncrementPlayerStatisticVersion", {{"StatisticName", "nope"}}).Error(), "StatisticNotFound");
    Reply updated = Admin("/Admin/UpdatePlayerStatisticDefinition", {{"StatisticName", "score"}, {"VersionChangeInterval", "Day"}});
    EXPECT_EQ(updated.Data()["Statistic"]["VersionChangeInterval"], "Day");
    EXPECT_EQ(updated.Data()["Statistic"]["CurrentVersion"], 1) << "a new interval waits for its next boundary";
    EXPECT_EQ(Admin("/Admin/UpdatePlayerStatisticDefinition", {{"StatisticName", "score"}, {"AggregationMethod", "Avg"}}).Error(),
              "InvalidParams");
}

}  // namespace
}  // namespace Backend::Testing
