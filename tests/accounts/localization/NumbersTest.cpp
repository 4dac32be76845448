/*
 * Pins down the exact text Numbers produces for amounts and durations, through tables of input and
 * expected string. The amount formats are called directly and need no scene. DisplayTime takes its
 * words from the localization manager, so its test keeps a LocalizationScene alive for the
 * language under test, and another shows the result with no manager at all. The rounding rule
 * differs from one format to the next, so a change to one should not be carried over to the others
 * unchecked.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "accounts/localization/Numbers.h"
#include "tests/accounts/localization/LocalizationScene.h"

namespace {

using Localization::Language;
using Localization::Numbers;
using LocalizationTesting::LocalizationScene;

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Results are compared as text, which lets NaN sit in the tables although it never equals itself
// as a number.
struct NumberCase {
    double number;
    const char* expected;
};

TEST(Numbers, DisplayAsShortNumber) {
    // The value is scaled to its group and cut to one decimal, and a zero decimal is dropped:
    // 1,599 becomes 1.599, then "1.5K", while 1,050 becomes 1.05, then "1K". Cutting also keeps
    // 999,999 at "999.9K" instead of reaching "1000K".
    const NumberCase cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {999, "999"},
        {1'000, "1K"},
        {1'050, "1K"},
        {1'550, "1.5K"},
        {1'599, "1.5K"},  // truncated, never rounded up
        {10'050, "10K"},
        {999'999, "999.9K"},
        {1'000'000, "1M"},
        {12'345'678, "12.3M"},
        {999'999'999, "999.9M"},
        {1e9, "1B"},
        {2.5e9, "2.5B"},
        {999.99e9, "999.9B"},
        // Past billions there is no suffix: the value is counted in the group's own unit.
        {1e12, "1"},
        {1.5e12, "1.5"},
        {2.5e15, "2.5"},
        {1e300, "1"},
        {12.34, "12.3"},
        {7.05, "7"},
        {0.5, "0.5"},
        {0.05, "0"},
        {0.0001, "0"},
        // Negative values are never grouped.
        {-1'500, "-1500"},
        {-1.55, "-1.5"},
        {-0.04, "0"},
        {NaN, "NaN"},
        {Inf, "Infinity"},
        {-Inf, "-Infinity"},
    };
    for (const NumberCase& c : cases) EXPECT_EQ(Numbers::DisplayAsShortNumber(c.number), c.expected) << c.number;
}

TEST(Numbers, DisplayWithCommas) {
    // Rounds to two decimals and drops trailing zeros, so 999.999 carries over to "1,000". The
    // double nearest 1.005 lies slightly below it, so rounding the binary value would give "1";
    // the expected "1.01" needs the decimal digits. A negative that rounds to zero loses its sign.
    const NumberCase cases[] = {
        {1'234'567.891, "1,234,567.89"},
        {12.5, "12.5"},
        {12.0, "12"},
        {0, "0"},
        {-0.0, "0"},
        {100, "100"},
        {1'000, "1,000"},
        {999.999, "1,000"},
        {1.005, "1.01"},  // halves away from zero on the digits a person wrote
        {2.675, "2.68"},
        {1.004, "1"},
        {0.1 + 0.2, "0.3"},
        {0.001, "0"},
        {0.005, "0.01"},
        {-1'234.5, "-1,234.5"},
        {-0.004, "0"},
        {-0.005, "-0.01"},
        {1e15, "1,000,000,000,000,000"},
        {123'456'789'012'345'678.0, "123,456,789,012,346,000"},  // fifteen significant digits
        {NaN, "NaN"},
        {-Inf, "-Infinity"},
    };
    for (const NumberCase& c : cases) EXPECT_EQ(Numbers::DisplayWithCommas(c.number), c.expected) << c.number;
}

TEST(Numbers, DisplayWithSimpleSpacesUsesThinSpaces) {
    // The thin space replaces only the comma between groups; the decimal point stays. In UTF-8 it
    // takes three bytes, so the result is longer in bytes than it looks.
    const NumberCase cases[] = {
        {1'234'567.891, "1\u2009234\u2009567.89"},
        {-12'345, "-12\u2009345"},
        {999, "999"},
        {12.0, "12"},
    };
    for (const NumberCase& c : cases) EXPECT_EQ(Numbers::DisplayWithSimpleSpaces(c.number), c.expected) << c.number;
}

TEST(Numbers, DisplayTimeShort) {
    // Below an hour a fraction rounds up, so 45.2 gives "46m" and 59.01 gives "60m", not "1h".
    // From 60 on, the minutes are cut: 90.5 gives "1h 30m" and 120.9 gives "2h". Hours are not
    // turned into days.
    const NumberCase cases[] = {
        {45.2, "46m"}, {90.5, "1h 30m"}, {0, "0m"},          {1, "1m"},      {59.01, "60m"}, {60, "1h"},
        {61, "1h 1m"}, {120.9, "2h"},    {1'439, "23h 59m"}, {1'440, "24h"}, {-0.5, "0m"},   {-5.5, "-5m"},
    };
    for (const NumberCase& c : cases) EXPECT_EQ(Numbers::DisplayTimeShort(c.number), c.expected) << c.number;
}

TEST(Numbers, DisplayTimeInBothLanguages) {
    struct Case {
        double minutes;
        const char* eng;
        const char* esp;
    };
    // Fractions survive only below an hour, and 1.5 already takes the plural. From 60 on they are
    // cut, so 119.99 leaves 59 minutes. In the largest case 16,666,666,666 hours make
    // 999,999,999,960 minutes, which leaves 40.
    const Case cases[] = {
        {0, "0 minutes", "0 minutos"},
        {1, "1 minute", "1 minuto"},
        {1.5, "1.5 minutes", "1.5 minutos"},
        {59.5, "59.5 minutes", "59.5 minutos"},
        {-5, "-5 minutes", "-5 minutos"},
        {60, "1 hour", "1 hora"},
        {60.9, "1 hour", "1 hora"},
        {61, "1 hour and 1 minute", "1 hora y 1 minuto"},
        {61.9, "1 hour and 1 minute", "1 hora y 1 minuto"},
        {62, "1 hour and 2 minutes", "1 hora y 2 minutos"},
        {119.99, "1 hour and 59 minutes", "1 hora y 59 minutos"},
        {120, "2 hours", "2 horas"},
        {121, "2 hours and 1 minute", "2 horas y 1 minuto"},
        {1'500, "25 hours", "25 horas"},
        {1e12, "16666666666 hours and 40 minutes", "16666666666 horas y 40 minutos"},
    };
    for (const Language language : {Language::eng, Language::esp}) {
        // A fresh scene per language makes its manager the one DisplayTime finds, as the call
        // itself receives no manager or language.
        LocalizationScene scene({.deviceLanguage = language});
        for (const Case& c : cases)
            EXPECT_EQ(Numbers::DisplayTime(c.minutes), language == Language::eng ? c.eng : c.esp) << c.minutes;
    }
}

TEST(Numbers, DisplayTimeWithoutAManagerShowsTheNotFoundMarker) {
    const std::string marker(Localization::LocalizationManager::NotFoundText);
    // 61 minutes is one hour and one minute, yet only the hour count is shown: a single marker
    // stands for the whole minutes part, including its number.
    EXPECT_EQ(Numbers::DisplayTime(61), "1 " + marker + " " + marker);
}

TEST(Numbers, PlainDecimalNeverUsesExponents) {
    // The extremes would turn into exponent form under default stream formatting, and a fixed six
    // decimals would reduce 1e-7 to zero.
    const NumberCase cases[] = {
        {0, "0"}, {-0.0, "0"}, {1.5, "1.5"}, {1e21, "1000000000000000000000"}, {1e-7, "0.0000001"}, {-2.25, "-2.25"},
    };
    for (const NumberCase& c : cases) EXPECT_EQ(Numbers::PlainDecimal(c.number), c.expected) << c.number;
}

}  // namespace
