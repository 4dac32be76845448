// Store groups on small stores written for each case: custom data reading, the three filters and
// their bounds, group order, the daily number.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "economy/groups/StoreGroups.h"
#include "engine/core/CaptureLogger.h"

namespace Economy {
namespace {

using nlohmann::json;
using Utility::DateTime;

// Noon exactly, so the filter text "202603021200" names this very moment and the date bounds can
// be tested to the second. It serves as both device time and game date.
const DateTime Today(2026, 3, 2, 12, 0);

// Sets only the id and the custom data. A string given as customData becomes a JSON text value,
// which is how the tests tell a record sent as text from one sent as an object.
InGameData::StoreItem Entry(std::string id, json customData) {
    InGameData::StoreItem item;
    item.ItemId = std::move(id);
    item.CustomData = std::move(customData);
    return item;
}

// The pointers refer to the elements of the vector passed in, so it has to be a named variable
// that outlives the StoreGroups built from them, and it must not grow in between.
std::vector<const InGameData::StoreItem*> Pointers(const std::vector<InGameData::StoreItem>& items) {
    std::vector<const InGameData::StoreItem*> pointers;
    for (const auto& item : items) pointers.push_back(&item);
    return pointers;
}

// A record has three possible outcomes: read, absent without an error, or refused with an error
// text. The flag alone cannot tell the last two apart, so the error is compared too.
struct ReadCase {
    const char* name;
    json customData;
    bool read;
    const char* error;  // expected error text, "" for none
};

TEST(DemonShopItemData, ReadsObjectsAndTextsAndRefusesBrokenRecords) {
    // The first two rows cover both accepted forms. The next two stand for an entry that simply
    // has no data, which is no error. The others each break one rule, so the expected text names
    // one cause.
    const ReadCase cases[] = {
        {"Object", {{"group", "Chests"}, {"filter_level", {1, 2}}}, true, ""},
        {"Text", R"({"group":"DailyDeals","filter_random":[1,8]})", true, ""},
        {"NoCustomData", nullptr, false, ""},
        {"EmptyText", "", false, ""},
        {"NotJson", "{group", false, "custom data is not JSON"},
        {"NotAnObject", json::array({1}), false, "custom data is not a JSON object"},
        {"NoGroup", {{"filter_level", {1}}}, false, "custom data has no text \"group\""},
        {"LevelNotAList", {{"group", "G"}, {"filter_level", 3}}, false, "filter_level is not a list"},
        {"LevelNotInt", {{"group", "G"}, {"filter_level", {"1"}}}, false,
         "filter_level holds a value that is not an integer"},
        {"RandomOneValue", {{"group", "G"}, {"filter_random", {5}}}, false, "filter_random does not hold two values"},
        {"DatesOneValue", {{"group", "G"}, {"filter_dates", {"202601010000"}}}, false,
         "filter_dates does not hold two dates"},
        {"DateNotADate", {{"group", "G"}, {"filter_dates", {"202601010000", "soon"}}}, false,
         "filter_dates holds \"soon\", which is not a yyyyMMddHHmm date"},
    };
    for (const ReadCase& c : cases) {
        // A fresh string for each row, so a row that expects no error cannot see the text left by
        // the row before it.
        std::string error;
        const auto data = DemonShopItemData::FromCustomData(c.customData, &error);
        EXPECT_EQ(data.has_value(), c.read) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
    }
    // All four fields in one record. The dates are checked while reading but kept as the original
    // text, as the last comparison shows.
    const auto text = DemonShopItemData::FromCustomData(R"({"group":"DailyDeals","filter_random":[1,8],
        "filter_level":[0,1],"filter_dates":["202601010000","202601310000"]})");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->group, "DailyDeals");
    EXPECT_EQ(text->filter_random, (std::vector<int>{1, 8}));
    EXPECT_EQ(text->filter_level, (std::vector<int>{0, 1}));
    EXPECT_EQ(text->filter_dates, (std::vector<std::string>{"202601010000", "202601310000"}));
}

struct VisibilityCase {
    const char* name;
    json customData;
    int level;
    DateTime deviceNow;
    bool visible;
};

TEST(StoreGroups, FiltersByLevelDailyNumberAndDates) {
    // The number is drawn the way StoreGroups draws it for group "G" on this date, so the rows can
    // place their bounds right next to it. If n were 40, the range 40 to 100 would show the item,
    // while 41 to 200 and -5 to 39 would hide it.
    const int n = DailyGroupRandomizer::Draw("G", DailyGroupRandomizer::DateText(Today));
    // The bounds differ in kind: both ends of filter_random are included, both ends of
    // filter_dates are not. An empty level list hides nobody, just like a missing one. Filters
    // combine with "and", so one that fails hides the entry even when the other two hold.
    const VisibilityCase cases[] = {
        {"NoFilters", {{"group", "G"}}, 4, Today, true},
        {"LevelListed", {{"group", "G"}, {"filter_level", {1, 2, 3}}}, 3, Today, true},
        {"LevelNotListed", {{"group", "G"}, {"filter_level", {1, 2, 3}}}, 4, Today, false},
        {"LevelEmptyList", {{"group", "G"}, {"filter_level", json::array()}}, 4, Today, true},
        {"RandomLowBound", {{"group", "G"}, {"filter_random", {n, 100}}}, 0, Today, true},
        {"RandomHighBound", {{"group", "G"}, {"filter_random", {1, n}}}, 0, Today, true},
        {"RandomOnlyN", {{"group", "G"}, {"filter_random", {n, n}}}, 0, Today, true},
        {"RandomAbove", {{"group", "G"}, {"filter_random", {n + 1, 200}}}, 0, Today, false},
        {"RandomBelow", {{"group", "G"}, {"filter_random", {-5, n - 1}}}, 0, Today, false},
        {"DatesInside", {{"group", "G"}, {"filter_dates", {"202603020000", "202603030000"}}}, 0, Today, true},
        {"DatesStartIsNow", {{"group", "G"}, {"filter_dates", {"202603021200", "202603030000"}}}, 0, Today, false},
        {"DatesEndIsNow", {{"group", "G"}, {"filter_dates", {"202603010000", "202603021200"}}}, 0, Today, false},
        {"DatesJustAfterStart", {{"group", "G"}, {"filter_dates", {"202603021200", "202603030000"}}}, 0,
         Today.AddSeconds(1), true},
        {"DatesOver", {{"group", "G"}, {"filter_dates", {"202601010000", "202601310000"}}}, 0, Today, false},
        {"AllThreeHold", {{"group", "G"}, {"filter_level", {0}}, {"filter_random", {n, n}},
                          {"filter_dates", {"202603020000", "202603030000"}}}, 0, Today, true},
        {"OneOfThreeFails", {{"group", "G"}, {"filter_level", {1}}, {"filter_random", {n, n}},
                             {"filter_dates", {"202603020000", "202603030000"}}}, 0, Today, false},
    };
    for (const VisibilityCase& c : cases) {
        const std::vector<InGameData::StoreItem> items = {Entry("item", c.customData)};
        // The device time comes before the game date. Only the first varies between the rows; the
        // second stays at Today so that n remains the right number.
        StoreGroups groups(Pointers(items), c.level, c.deviceNow, Today);
        EXPECT_EQ(groups.GetItemsInGroup("G").size(), c.visible ? 1u : 0u) << c.name << " (n = " << n << ")";
    }
}

TEST(StoreGroups, KeepsStoreOrderGroupsInOrderOfFirstAppearanceAndNoGroupForEntriesWithoutData) {
    Engine::ScopedLogCapture log;
    // The store mixes entries with an object, with text, with no data and with a broken record.
    // The second "Chests" entry comes after a "Rubies" entry, so a group has to collect entries
    // that are not next to each other.
    const std::vector<InGameData::StoreItem> items = {
        Entry("a", {{"group", "Chests"}}),       Entry("gift", nullptr),
        Entry("b", {{"group", "Rubies"}}),       Entry("c", {{"group", "Chests"}}),
        Entry("broken", {{"filter_level", {1}}}), Entry("d", R"({"group":"Rubies"})"),
    };
    std::vector<const InGameData::StoreItem*> entries = Pointers(items);
    // A null entry in the middle of the list has to be skipped without disturbing the order of the
    // others.
    entries.insert(entries.begin() + 1, nullptr);
    StoreGroups groups(entries, 0, Today, Today);
    EXPECT_EQ(groups.GetGroups(), (std::vector<std::string>{"Chests", "Rubies"}));
    EXPECT_EQ(groups.GetItemsInGroup("Chests"), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(groups.GetItemsInGroup("Rubies"), (std::vector<std::string>{"b", "d"}));
    EXPECT_TRUE(log.Contains("Store entry broken: custom data has no text \"group\""));

    // An unknown group answers empty and is kept from then on.
    EXPECT_TRUE(groups.GetItemsInGroup("DailyDeals").empty());
    // The lookup just before has added the name at the end, after the groups that came from
    // entries. Code that compares or walks the group list has to allow for names that were merely
    // asked for.
    EXPECT_EQ(groups.GetGroups(), (std::vector<std::string>{"Chests", "Rubies", "DailyDeals"}));
    EXPECT_TRUE(StoreGroups().GetGroups().empty());
}

TEST(StoreGroups, ThreeThirdsOfTheDailyNumberShowExactlyOneEntryEveryDay) {
    // The ranges cover 1 to 100 without a gap or an overlap: 33, 33 and 34 numbers. A draw of 66
    // shows "second" alone and 67 shows "third" alone. A gap would leave some days without a deal,
    // an overlap would give two.
    const std::vector<InGameData::StoreItem> items = {
        Entry("first", {{"group", "DailyDeals"}, {"filter_random", {1, 33}}}),
        Entry("second", {{"group", "DailyDeals"}, {"filter_random", {34, 66}}}),
        Entry("third", {{"group", "DailyDeals"}, {"filter_random", {67, 100}}}),
    };
    std::set<std::string> seen;
    for (int day = 0; day < 60; ++day) {
        // Only the game date moves. The device time may stay fixed because no entry has a date
        // filter.
        StoreGroups groups(Pointers(items), 0, Today, Today.AddDays(day));
        const auto& shown = groups.GetItemsInGroup("DailyDeals");
        // Stops the test before front() would read an empty list.
        ASSERT_EQ(shown.size(), 1u) << "day " << day;
        seen.insert(shown.front());
    }
    EXPECT_EQ(seen.size(), 3u) << "sixty days never showed one of the thirds";
}

TEST(DailyGroupRandomizer, OneNumberPerGroupAndDayKeptForTheRandomizersLifetime) {
    // The number is stored per group name at the first request. The date matters only then, so a
    // caller who wants the next day's number needs a new randomizer.
    DailyGroupRandomizer randomizer;
    const int deals = randomizer.Random("DailyDeals", Today);
    EXPECT_EQ(deals, DailyGroupRandomizer::Draw("DailyDeals", "2026-03-02"));
    EXPECT_EQ(randomizer.Random("Chests", Today), DailyGroupRandomizer::Draw("Chests", "2026-03-02"));
    // Asked again, even for another day: the store keeps its deals while it lives.
    EXPECT_EQ(randomizer.Random("DailyDeals", Today.AddDays(1)), deals);
    // Three requests but two groups: the repeated one for "DailyDeals" reused its number and added
    // none.
    EXPECT_EQ(randomizer.RandomNumbers().size(), 2u);

    // Every time of one day gives the same text; numbers stay in 1..100 and do move between days.
    EXPECT_EQ(DailyGroupRandomizer::DateText(DateTime(2026, 3, 2, 0, 0)), "2026-03-02");
    EXPECT_EQ(DailyGroupRandomizer::DateText(DateTime(2026, 3, 2, 23, 59, 59)), "2026-03-02");
    std::set<int> numbers;
    for (int day = 0; day < 200; ++day) {
        // Draw is static and keeps nothing, so unlike Random it answers anew for each date.
        const int n = DailyGroupRandomizer::Draw("DailyDeals", DailyGroupRandomizer::DateText(Today.AddDays(day)));
        ASSERT_GE(n, 1);
        ASSERT_LE(n, 100);
        numbers.insert(n);
    }
    // An even spread over 100 values would give about 87 different numbers in 200 draws, so 50
    // leaves ample room while still catching a draw that hardly depends on the date.
    EXPECT_GT(numbers.size(), 50u) << "the day barely changes the number";
    // The hash is FNV-1a as published (so any device computes it alike).
    EXPECT_EQ(DailyGroupRandomizer::Hash(""), 2166136261u);
    // One round of the hash: the byte 0x61 is xored into the start value 2166136261, and the
    // result is multiplied by 16777619 modulo 2^32. Multiplying first would be FNV-1 and give
    // another number. Changing the hash would change every daily number.
    EXPECT_EQ(DailyGroupRandomizer::Hash("a"), 0xe40c292cu);
}

}  // namespace
}  // namespace Economy
