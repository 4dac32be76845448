/*
 * Checks DateTime and TimeSpan against exact values: calendar parts read back as given, impossible
 * dates are refused, fractions round to milliseconds and arithmetic stops at the range ends.
 */
#include "engine/core/DateTime.h"

#include <gtest/gtest.h>

using Utility::DateTime;
using Utility::TimeSpan;

TEST(DateTime, CalendarRoundTripsAcrossLeapYearsAndCenturies) {
    struct Case { int y, mo, d, h, mi, s; };
    // Covers both ends of the range and the century rule: 2000 divides by 400 and has a 29
    // February, while 2100 does not.
    const Case cases[] = {{1, 1, 1, 0, 0, 0},       {1970, 1, 1, 0, 0, 0},   {2000, 2, 29, 23, 59, 59},
                          {2100, 3, 1, 12, 0, 0},   {2024, 12, 31, 8, 5, 1}, {9999, 12, 31, 23, 59, 59}};
    for (const Case& c : cases) {
        const DateTime t(c.y, c.mo, c.d, c.h, c.mi, c.s);
        EXPECT_EQ(t.Year(), c.y);
        EXPECT_EQ(t.Month(), c.mo);
        EXPECT_EQ(t.Day(), c.d);
        EXPECT_EQ(t.Hour(), c.h);
        EXPECT_EQ(t.Minute(), c.mi);
        EXPECT_EQ(t.Second(), c.s);
    }
    EXPECT_EQ(DateTime(1, 1, 1).Ticks(), 0);
    EXPECT_EQ(DateTime(1970, 1, 1).ToUnixMilliseconds(), 0);
    // Days count from Sunday as 0.
    EXPECT_EQ(DateTime(2026, 12, 23).DayOfWeek(), 3);  // a Wednesday
}

TEST(DateTime, ValidityRejectsImpossibleDates) {
    EXPECT_TRUE(DateTime::IsValid(2024, 2, 29, 0, 0, 0));
    EXPECT_FALSE(DateTime::IsValid(2023, 2, 29, 0, 0, 0));
    EXPECT_FALSE(DateTime::IsValid(2023, 13, 1, 0, 0, 0));
    EXPECT_FALSE(DateTime::IsValid(2023, 1, 1, 24, 0, 0));
    EXPECT_FALSE(DateTime::IsValid(0, 1, 1, 0, 0, 0));
}

TEST(DateTime, FractionalSecondsRoundToMilliseconds) {
    const DateTime base(2020, 1, 1, 10, 0, 45);
    const DateTime t = base.AddSeconds(0.2504f);
    // 0.2504 s is 250.4 ms, which rounds down to 250.
    EXPECT_EQ(t.Millisecond(), 250);
    // -0.6 ms rounds to a whole -1 ms; cutting off the fraction would leave the time unchanged.
    EXPECT_EQ(base.AddSeconds(-0.0006).Ticks(), base.Ticks() - TimeSpan::TicksPerMillisecond);
}

TEST(DateTime, ArithmeticSaturatesAtTheEnds) {
    EXPECT_EQ(DateTime::MinValue() - TimeSpan(3, 0, 0, 0), DateTime::MinValue());
    EXPECT_EQ(DateTime::MaxValue() + TimeSpan(1, 0, 0, 0), DateTime::MaxValue());
}

TEST(TimeSpan, ComponentsAndTotals) {
    const TimeSpan span(1, 5, 3, 9);
    EXPECT_EQ(span.Days(), 1);
    EXPECT_EQ(span.Hours(), 5);
    EXPECT_EQ(span.Minutes(), 3);
    EXPECT_EQ(span.Seconds(), 9);
    EXPECT_DOUBLE_EQ(TimeSpan(3, 0, 0, 0).TotalSeconds(), 259200.0);
    // The sign goes to every part: -90 seconds is -1 minute and -30 seconds, not -2 minutes and
    // 30.
    EXPECT_EQ(TimeSpan(0, 0, 0, -90).Minutes(), -1);
    EXPECT_EQ(TimeSpan(0, 0, 0, -90).Seconds(), -30);
}
