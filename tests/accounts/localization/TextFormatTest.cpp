/*
 * Covers how TextFormat::Format puts arguments into numbered placeholders: one table holds formats
 * it fills, the other formats it must return unchanged where a placeholder is malformed or has no
 * argument.
 */
#include <gtest/gtest.h>

#include <string>

#include "accounts/localization/TextFormat.h"

namespace {

using Localization::TextArgs;
using Localization::TextFormat;

TEST(TextFormat, FillsNumberedPlaceholders) {
    struct Case {
        const char* format;
        TextArgs args;
        const char* expected;
    };
    // In "{{{0}}}" the outer pairs become single braces around the filled 7. Width is a minimum,
    // positive padding on the left and negative on the right, and longer text is not cut. "ñ" is
    // two bytes but one code point, so width 3 adds two spaces.
    const Case cases[] = {
        {"Level {0}", {"7"}, "Level 7"},
        {"{1} de {0}", {"Roma", "Defensas"}, "Defensas de Roma"},
        {"{0} and {0}", {"x"}, "x and x"},
        {"no placeholders", {"x"}, "no placeholders"},
        {"", {"x"}, ""},
        {"{0}", {""}, ""},
        // Doubled braces are literal braces.
        {"{{0}}", {"7"}, "{0}"},
        {"{{{0}}}", {"7"}, "{7}"},
        // Alignment pads by code points; a format part means nothing for a finished text.
        {"[{0,4}]", {"7"}, "[   7]"},
        {"[{0,-4}]", {"7"}, "[7   ]"},
        {"[{0, 3 }]", {"ñ"}, "[  ñ]"},
        {"[{0,2}]", {"long"}, "[long]"},
        {"{0:N2} rubies", {"25"}, "25 rubies"},
        {"{0,5:0.0}", {"1"}, "    1"},
        {"{0:a{{b}}c}", {"1"}, "1"},
    };
    for (const Case& c : cases) EXPECT_EQ(TextFormat::Format(c.format, c.args), c.expected) << c.format;
}

TEST(TextFormat, KeepsMalformedOrUnfilledPlaceholdersAsTheyStand) {
    struct Case {
        const char* format;
        TextArgs args;
        const char* expected;
    };
    // A bad placeholder does not stop the rest: "{1} then {0}" still fills its second one. The
    // twenty-digit index exceeds a 64-bit integer and must stay as text, not wrap to a valid
    // index.
    const Case cases[] = {
        {"Level {1}", {"7"}, "Level {1}"},
        {"Level {0}", {}, "Level {0}"},
        {"{}", {"7"}, "{}"},
        {"{ 0}", {"7"}, "{ 0}"},
        {"{x}", {"7"}, "{x}"},
        {"{0,x}", {"7"}, "{0,x}"},
        {"{0", {"7"}, "{0"},
        {"{0:abc", {"7"}, "{0:abc"},
        {"a } b", {"7"}, "a } b"},
        {"{99999999999999999999}", {"7"}, "{99999999999999999999}"},
        {"{1} then {0}", {"7"}, "{1} then 7"},
        {"{", {"7"}, "{"},
    };
    for (const Case& c : cases) EXPECT_EQ(TextFormat::Format(c.format, c.args), c.expected) << c.format;
}

}  // namespace
