#include "gameplay/core/SimMath.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cmath>
#include <limits>

using namespace Gameplay::Detail;

TEST(SimMath, RoundHalfEvenSendsHalvesToTheEvenNeighbour) {
    struct Case {
        float value;
        int expected;
    };
    const Case cases[] = {{2.5f, 2}, {3.5f, 4}, {-2.5f, -2}, {-3.5f, -4}, {0.5f, 0}, {1.5f, 2},
                          {2.4f, 2}, {2.6f, 3}, {-2.6f, -3}, {0.0f, 0}, {7.0f, 7}};
    for (const Case& c : cases) EXPECT_EQ(RoundHalfEvenToInt(c.value), c.expected) << c.value;
}

TEST(SimMath, ConversionsSaturateInsteadOfOverflowing) {
    const float huge = 1e20f;
    EXPECT_EQ(CeilToInt(huge), std::numeric_limits<int>::max());
    EXPECT_EQ(TruncToInt(-huge), std::numeric_limits<int>::min());
    EXPECT_EQ(CeilToInt(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(CeilToInt(10.0001f), 11);
    EXPECT_EQ(CeilToInt(-0.5f), 0);
    EXPECT_EQ(TruncToInt(-3.7f), -3);
}

// The attack takes the fourth power with two multiplications; it must agree with the power
// function rounded once to float for every survivor share it can meet.
TEST(SimMath, FourthPowerAgreesWithThePowerFunction) {
    for (int alive = 0; alive <= 20000; ++alive) {
        const float share = static_cast<float>(alive) / 20000.0f;
        ASSERT_EQ(Pow4(share), PowF(share, 4.0f)) << alive;
    }
    uint32_t bits = 0x3a000000u;  // a sweep over float bit patterns in [~0.0005, 1)
    for (int i = 0; i < 200000; ++i, bits += 0x1f3u) {
        float x;
        static_assert(sizeof x == sizeof bits);
        __builtin_memcpy(&x, &bits, sizeof x);
        if (!(x < 1.0f)) break;
        ASSERT_EQ(Pow4(x), PowF(x, 4.0f)) << x;
    }
}

// The ceiling and the truncation take a shortcut inside the int range; they must agree with the
// library functions everywhere, fractions, negatives, integers and the edges of the range.
TEST(SimMath, CeilingAndTruncationAgreeWithTheLibrary) {
    auto check = [](float x) {
        const double c = std::ceil(static_cast<double>(x)), t = std::trunc(static_cast<double>(x));
        ASSERT_EQ(CeilToInt(x), SaturateToInt(c)) << x;
        ASSERT_EQ(TruncToInt(x), SaturateToInt(t)) << x;
    };
    for (float x : {0.0f, -0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 16777215.5f, 16777216.0f, 16777217.0f, 2147483520.0f,
                    -2147483648.0f, 2147483648.0f, -2147483904.0f, 1e-30f, -1e-30f})
        check(x);
    uint32_t bits = 1;
    for (int i = 0; i < 400000; ++i, bits += 10739u) {  // a sweep over all float bit patterns
        float x;
        __builtin_memcpy(&x, &bits, sizeof x);
        if (!std::isnan(x)) check(x);
    }
}

TEST(SimMath, ClampTakesTheMaximumWhenItLiesBelowTheMinimum) {
    EXPECT_EQ(ClampInt(5, 0, 10), 5);
    EXPECT_EQ(ClampInt(-1, 0, 10), 0);
    EXPECT_EQ(ClampInt(11, 0, 10), 10);
    EXPECT_EQ(ClampInt(3, 0, -5), -5);
    EXPECT_EQ(ClampInt(-3, 0, -5), 0);
}
