/*
 * Pins down the twelve-digit date text, yyyyMMddHHmm, that the records use. Writing drops seconds
 * and milliseconds, reading accepts that exact form or returns no value, and the default date must
 * agree in its text and DateTime forms.
 */
#include "data/records/DateSerializer.h"

#include <gtest/gtest.h>

namespace InGameData {
namespace {

using Utility::DateTime;

// Seconds are cut off, not rounded: 14:37:59.999 is written as 1437. Small years are padded with
// zeros, so 999 becomes 0999 and the text keeps its twelve digits.
TEST(DateSerializer, WritesTwelveDigitsTruncatedToTheMinute) {
    const struct {
        DateTime date;
        const char* text;
    } cases[] = {
        {DateTime(2000, 10, 10, 20, 20), "200010102020"},
        {DateTime(2026, 1, 2, 14, 37, 59, 999), "202601021437"},
        {DateTime(2024, 2, 29, 0, 0), "202402290000"},
        {DateTime(999, 12, 31, 23, 59), "099912312359"},
        {DateTime::MinValue(), "000101010000"},
    };
    for (const auto& c : cases) EXPECT_EQ(DateSerializer::DateToString(c.date), c.text) << c.text;
}

TEST(DateSerializer, ADateWrittenWithSecondsReadsBackAtTheMinute) {
    const auto back = DateSerializer::DateFromString(DateSerializer::DateToString(DateTime(2026, 3, 4, 14, 37, 59)));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, DateTime(2026, 3, 4, 14, 37, 0));
}

// Both the shape and the calendar are checked. Spaces, signs and separators fail even when the
// length is twelve, as in "+20301010000", and 29 February passes for 2024 but not for 2023.
TEST(DateSerializer, ReadsOnlyTheExactForm) {
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"200010102020", true},  {"202402290000", true},   {"202312312359", true},
        {"202302290000", false},  // not a leap year
        {"202313010000", false},  // month 13
        {"202300010000", false},  // month 0
        {"202301320000", false},  // day 32
        {"202301002400", false},  // day 0 and hour 24
        {"202301012400", false},  // hour 24
        {"202301012360", false},  // minute 60
        {"000001010000", false},  // year 0
        {"20230101000", false},   // 11 digits
        {"2023010100000", false},  // 13 digits
        {"2023-01-0100", false},  {" 20230101000", false}, {"202301010000 ", false},
        {"+20301010000", false},  {"", false},
        {"２０２３01010000", false},  // full-width digits are not ASCII digits
    };
    for (const auto& c : cases) EXPECT_EQ(DateSerializer::DateFromString(c.text).has_value(), c.valid) << c.text;
}

// The text and the DateTime are separate definitions, so changing one alone fails here.
TEST(DateSerializer, TheDefaultDateIsTenthOfOctober2000) {
    EXPECT_EQ(DateSerializer::DefaultDate, "200010102020");
    EXPECT_EQ(DateSerializer::DateFromString(DateSerializer::DefaultDate), DateSerializer::DefaultDateTime());
    EXPECT_EQ(DateSerializer::DefaultDateTime(), DateTime(2000, 10, 10, 20, 20));
}

}  // namespace
}  // namespace InGameData
