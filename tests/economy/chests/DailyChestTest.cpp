// The daily chest's own rules: the summons it counts, the calendar-day wait, the coin, and its
// record.
#include <gtest/gtest.h>

#include "economy/chests/DailyChest.h"

namespace Economy {
namespace {

using Utility::DateTime;

TEST(DailyChest, CountsSummonsUpToFiveAndResets) {
    // Starting from 3, six more summons would make 9; the count stops at 5, which also keeps the
    // progress at 1.0.
    DailyChest chest(InGameData::DailyChestData{"202603020800", 3});
    EXPECT_EQ(chest.ProgressText(), "3/5");
    for (int i = 0; i < 6; ++i) chest.AddToSummonCount();
    EXPECT_EQ(chest.DemonsSummoned(), 5);
    EXPECT_TRUE(chest.AreSummonsCompleted());
    EXPECT_FLOAT_EQ(chest.Progress(), 1.0f);
    chest.ResetSummonsCount();
    EXPECT_EQ(chest.DemonsSummoned(), 0);
    EXPECT_EQ(chest.ProgressText(), "0/5");
}

struct WaitCase {
    const char* name;
    DateTime lastOpened;
    DateTime now;
    int coins;
    int summons;
    bool open;
};

// The wait compares calendar dates, not elapsed time. Ten minutes after 23:50 is already the next
// day and opens the chest, while 23:59:59 on the same day does not. An earlier date counts as
// another day too. Without a coin the chest stays shut however long ago it was opened.
TEST(DailyChest, OpensOnAnotherCalendarDayWithACoinAndFiveSummons) {
    const DateTime lateEvening(2026, 3, 2, 23, 50);
    const WaitCase cases[] = {
        {"SameDayLater", lateEvening, DateTime(2026, 3, 2, 23, 59, 59), 1, 5, false},
        {"NextMidnight", lateEvening, DateTime(2026, 3, 3, 0, 0), 1, 5, true},
        {"TenMinutesLaterNextDay", lateEvening, lateEvening.AddMinutes(10), 1, 5, true},
        {"EarlierDay", lateEvening, DateTime(2026, 3, 1, 12, 0), 1, 5, true},
        {"NoCoin", lateEvening, DateTime(2026, 3, 9), 0, 5, false},
        {"NoCoinNeverOpened", DateTime(2000, 10, 10, 20, 20), DateTime(2026, 3, 9), 0, 5, false},
        {"FourSummons", lateEvening, DateTime(2026, 3, 3, 12, 0), 1, 4, false},
        {"NeverOpened", DateTime(2000, 10, 10, 20, 20), DateTime(2026, 3, 2), 1, 5, true},
    };
    for (const WaitCase& c : cases) {
        DailyChest chest;
        chest.SetLastTimeOpened(c.lastOpened);
        for (int i = 0; i < c.summons; ++i) chest.AddToSummonCount();
        EXPECT_EQ(chest.CanBeOpened(c.coins, c.now), c.open) << c.name;
        // The wait covers the date and the coin but not the summons, so FourSummons expects a
        // finished wait on a closed chest. This formula holds only while rows with fewer than five
        // summons have a coin and another date.
        EXPECT_EQ(chest.IsWaitCompleted(c.coins, c.now), c.open || c.summons < 5) << c.name;
    }
}

TEST(DailyChest, RecordRoundTripsToTheMinuteAndANewPlayersChestIsTheDefault) {
    DailyChest chest(InGameData::DailyChestData{});
    EXPECT_EQ(chest.LastTimeOpened(), DateTime(2000, 10, 10, 20, 20));
    EXPECT_EQ(chest.DemonsSummoned(), 0);
    // The record has no seconds, so 14:37:59 is cut, not rounded, and loads as 14:37:00.
    chest.SetLastTimeOpened(DateTime(2026, 3, 2, 14, 37, 59));
    chest.AddToSummonCount();
    const InGameData::DailyChestData data = chest.ToData();
    EXPECT_EQ(data.lastTimeOpened, "202603021437");
    EXPECT_EQ(data.demonsSummoned, 1);
    DailyChest loaded(data);
    EXPECT_EQ(loaded.LastTimeOpened(), DateTime(2026, 3, 2, 14, 37));
    EXPECT_EQ(loaded.DemonsSummoned(), 1);
}

}  // namespace
}  // namespace Economy
