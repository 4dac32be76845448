// Percentiles from the fixed-memory histogram stay within its stated precision.
#include <gtest/gtest.h>

#include <cmath>

#include "apps/umbrak-loadtest/LatencyHistogram.h"

namespace LoadTest {
namespace {

// Fills histograms with evenly spaced samples and compares the percentiles they report with exact
// ones, then covers empty, merged and out-of-range input.
TEST(LatencyHistogram, PercentilesOfKnownDistributionsAreWithinOnePointSixPercent) {
    struct Case {
        const char* what;
        int64_t from, to, step;  // values recorded: from, from+step, … ≤ to
        double fraction;
        int64_t expected;
    };
    // Each expected value comes from its rank: 1000 to 100000 in steps of 10 is 9901 samples,
    // whose median is the 4951st, 1000 + 4950 * 10 = 50500.
    const Case cases[] = {
        {"exact microseconds below 1 ms", 1, 1000, 1, 0.50, 500},
        {"exact microseconds below 1 ms, tail", 1, 1000, 1, 0.99, 990},
        {"milliseconds", 1000, 100000, 10, 0.50, 50500},
        {"milliseconds, tail", 1000, 100000, 10, 0.99, 99010},
        {"seconds", 1'000'000, 10'000'000, 1000, 0.90, 9'100'000},
        {"a single value", 12345, 12345, 1, 0.99, 12345},
    };
    for (const Case& c : cases) {
        LatencyHistogram h;
        for (int64_t v = c.from; v <= c.to; v += c.step) h.Record(v);
        double got = static_cast<double>(h.PercentileMicros(c.fraction));
        // The margin grows with the value: 8 at 500, but 145600 at 9100000.
        EXPECT_NEAR(got, static_cast<double>(c.expected), 0.016 * static_cast<double>(c.expected)) << c.what;
    }
}

TEST(LatencyHistogram, EmptyMergedAndExtremeValues) {
    LatencyHistogram empty;
    EXPECT_EQ(empty.PercentileMicros(0.99), 0);
    EXPECT_EQ(empty.MeanMicros(), 0.0);

    LatencyHistogram a, b;
    for (int i = 0; i < 99; ++i) a.Record(100);
    b.Record(5'000'000);
    b.Record(-3);  // a clock step backwards counts as 0
    // Merging adds 0 and 5000000 to 99 samples of 100, so the median, 51st of 101, stays 100.
    a.Merge(b);
    EXPECT_EQ(a.Count(), 101);
    EXPECT_EQ(a.PercentileMicros(0.5), 100);
    EXPECT_EQ(a.PercentileMicros(1.0), 5'000'000);
    EXPECT_EQ(a.MaxMicros(), 5'000'000);

    LatencyHistogram huge;
    huge.Record(int64_t{1} << 50);  // beyond the last bucket: clamped, never out of range
    // Clamping must not change the reported value, hence the exact comparison.
    EXPECT_EQ(huge.PercentileMicros(0.5), int64_t{1} << 50);
}

}  // namespace
}  // namespace LoadTest
