// The recharge arithmetic: lazily computed balances of currencies that refill over time.
#include <gtest/gtest.h>

#include "backend/core/economy/Recharge.h"

namespace Backend::Economy {
namespace {

using Utility::DateTime;
using Utility::TimeSpan;

// Every anchor and current time in the tables is an offset from this instant, so expected values
// can be read as elapsed time.
const DateTime T(2026, 1, 7, 10, 0, 0);
// The first number is units per day and the second is the cap: 86,400 s / 9600 = 9 s.
const RechargeRule Mana{9600, 1000};  // one unit every 9 s

TimeSpan Seconds(int s) { return TimeSpan(0, 0, 0, s); }

// The anchor is the moment from which the next unit is counted, and it moves by whole intervals
// only. After 44 s, four units are due (36 s), so 990 becomes 994 and the anchor moves to T + 36
// s, which keeps the other 8 s. At or above the cap there is no progress to keep, and the anchor
// becomes the current time.
TEST(RechargeTest, BalancesGainWholeUnitsUpToTheCap) {
    struct Case {
        const char* what;
        RechargeRule rule;
        RechargedBalance stored;
        DateTime now;
        RechargedBalance expected;
    };
    // A TimeSpan with one argument counts ticks of 100 ns; four arguments are days, hours, minutes
    // and seconds. In the last row, elapsed ticks times the rate comes to about 6.8e24, far beyond
    // 64 bits, so the arithmetic has to avoid or widen that product.
    const Case cases[] = {
        {"five whole intervals", Mana, {990, T}, T + Seconds(45), {995, T + Seconds(45)}},
        {"a partial interval keeps its progress", Mana, {990, T}, T + Seconds(44), {994, T + Seconds(36)}},
        {"one tick short of a unit", Mana, {990, T}, T + Seconds(9) - TimeSpan(1), {990, T}},
        {"reaching the cap stops there", Mana, {990, T}, T + TimeSpan(0, 1, 0, 0), {1000, T + TimeSpan(0, 1, 0, 0)}},
        {"at the cap the period restarts now", Mana, {1000, T}, T + Seconds(100), {1000, T + Seconds(100)}},
        {"a grant above the cap is kept", Mana, {1020, T}, T + Seconds(100), {1020, T + Seconds(100)}},
        {"no rate, no change", RechargeRule{0, 1000}, {5, T}, T + TimeSpan(30, 0, 0, 0), {5, T}},
        {"a clock set back earns nothing", Mana, {990, T}, T - Seconds(90), {990, T}},
        {"one a day: not before 24 h", RechargeRule{1, 1}, {0, T}, T + TimeSpan(0, 23, 59, 59), {0, T}},
        {"one a day: at 24 h", RechargeRule{1, 1}, {0, T}, T + TimeSpan(1, 0, 0, 0), {1, T + TimeSpan(1, 0, 0, 0)}},
        {"three a day: one per 8 h", RechargeRule{3, 3}, {0, T}, T + TimeSpan(0, 17, 0, 0), {2, T + TimeSpan(0, 16, 0, 0)}},
        // 24 h / 7 is not whole ticks: unit 1 arrives at the first tick after it.
        {"a rate that does not divide a day, before", RechargeRule{7, 10}, {0, T}, T + TimeSpan(123'428'571'428), {0, T}},
        {"a rate that does not divide a day, at", RechargeRule{7, 10}, {0, T}, T + TimeSpan(123'428'571'429),
         {1, T + TimeSpan(123'428'571'429)}},
        {"years away at the largest rate", RechargeRule{2'147'483'647, 2'147'483'647}, {0, T},
         T + TimeSpan(3650, 0, 0, 0), {2'147'483'647, T + TimeSpan(3650, 0, 0, 0)}},
    };
    for (const Case& c : cases) {
        RechargedBalance got = Recharge(c.stored, c.rule, c.now);
        // Balance and anchor are both compared, because a correct balance with a wrong anchor
        // would lose or invent progress at the next computation.
        EXPECT_EQ(got.Balance, c.expected.Balance) << c.what;
        EXPECT_EQ(got.Anchor, c.expected.Anchor) << c.what;
    }
}

TEST(RechargeTest, NextRechargeIsTheNextUnitRoundedUpToWholeSeconds) {
    struct Case {
        const char* what;
        RechargedBalance current;
        DateTime now;
        DateTime expectedTime;
        int expectedSeconds;
    };
    // In the third row 3.5 s have passed and 5.5 s remain. The seconds round up to 6 while the
    // recharge time stays exactly T + 9 s. At the cap the result is the current time and zero
    // seconds.
    const Case cases[] = {
        {"just after a unit", {995, T}, T, T + Seconds(9), 9},
        {"part way", {995, T}, T + Seconds(3), T + Seconds(9), 6},
        {"a fraction rounds up", {995, T}, T + TimeSpan(35'000'000), T + Seconds(9), 6},
        {"capped: nothing to wait for", {1000, T}, T + Seconds(3), T + Seconds(3), 0},
    };
    for (const Case& c : cases) {
        NextRecharge next = NextRechargeOf(c.current, Mana, c.now);
        EXPECT_EQ(next.RechargeTime, c.expectedTime) << c.what;
        EXPECT_EQ(next.SecondsToRecharge, c.expectedSeconds) << c.what;
    }
}

}  // namespace
}  // namespace Backend::Economy
