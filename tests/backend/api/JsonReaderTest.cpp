// The entry point's JSON reader must build exactly the document nlohmann's parser builds and
// refuse exactly what it refuses: every case is checked against nlohmann itself.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "backend/api/JsonReader.h"

namespace Backend::Api {
namespace {

using nlohmann::json;

// Same value and the same number types all the way down (== alone equates 1 and 1u).
::testing::AssertionResult SameTree(const json& a, const json& b) {
    if (a.type() != b.type()) return ::testing::AssertionFailure() << a.dump() << " vs " << b.dump() << " (types differ)";
    if (a.is_structured()) {
        if (a.size() != b.size()) return ::testing::AssertionFailure() << a.dump() << " vs " << b.dump();
        if (a.is_object()) {
            for (auto it = a.begin(); it != a.end(); ++it) {
                // Sizes already match, so finding each key of a in b proves the key sets equal,
                // and b needs no walk of its own.
                if (!b.contains(it.key())) return ::testing::AssertionFailure() << "missing key " << it.key();
                // The first difference is returned unchanged through the levels above, so the
                // report names the differing leaf and not the whole document.
                if (auto same = SameTree(it.value(), b.at(it.key())); !same) return same;
            }
        } else {
            for (size_t i = 0; i < a.size(); ++i)
                if (auto same = SameTree(a[i], b[i]); !same) return same;
        }
        return ::testing::AssertionSuccess();
    }
    // Only scalars get here, with types known to be equal. NaN is unequal even to itself, so a
    // float NaN in a is left out of the comparison.
    if (a != b && !(a.is_number_float() && std::isnan(a.get<double>())))
        return ::testing::AssertionFailure() << a.dump() << " vs " << b.dump();
    return ::testing::AssertionSuccess();
}

// Checks one input against nlohmann; returns whether nlohmann accepted it.
bool AgreesWithNlohmann(const std::string& text) {
    // The false turns nlohmann's exceptions off; a refused text then comes back as a discarded
    // value, which is what is_discarded tests below.
    json expected = json::parse(text, nullptr, false);
    JsonReadFailure failure = JsonReadFailure::None;
    // The limit of 64 levels lies far above what the callers' inputs reach, so depth plays no part
    // here and a refusal has to be Invalid, never TooDeep.
    json actual = JsonReader::Parse(text, 64, failure);
    if (expected.is_discarded()) {
        EXPECT_EQ(failure, JsonReadFailure::Invalid) << "accepted what nlohmann refuses: " << testing::PrintToString(text);
        return false;
    }
    EXPECT_EQ(failure, JsonReadFailure::None) << "refused what nlohmann accepts: " << testing::PrintToString(text);
    // A wrong refusal has been reported by now; comparing the trees as well would only add a
    // second failure for the same input.
    if (failure == JsonReadFailure::None) {
        EXPECT_TRUE(SameTree(expected, actual)) << testing::PrintToString(text);
    }
    return true;
}

TEST(JsonReaderTest, BuildsWhatNlohmannBuildsAndRefusesWhatItRefuses) {
    // Several cases sit on the edge where the number type changes: 18446744073709551615 is the
    // largest unsigned 64-bit value and one more becomes a double, as does one below
    // -9223372036854775808. SameTree catches a reader that draws those lines elsewhere. Raw
    // literals hand the JSON escapes to the parser untouched, while hex escapes in the ordinary
    // literals put single bytes into the text.
    const std::vector<std::string> cases = {
        // values and whitespace
        "{}", "[]", " \t\r\n{ } \n", "true", "false", "null", "tru", "nul", "truex", "\"x\"", "",
        " ", "{} x", "{}{}", "\xEF\xBB\xBF{\"a\":1}", "\xEF\xBB{}",
        // numbers
        "0", "-0", "7", "-7", "1.5", "-0.25", "1e5", "1E+5", "-1e-5", "2.5e3", "0.0",
        "18446744073709551615", "18446744073709551616", "9223372036854775807", "-9223372036854775808",
        "-9223372036854775809", "1e400", "-1e400", "1e-400", "123456789012345678901234567890",
        "01", "-01", "1.", ".5", "-", "+1", "1e", "1e+", "1.e5", "0x10", "1_000", "- 1", "NaN", "Infinity",
        // strings
        R"("plain")", R"("\"\\\/\b\f\n\r\t")", R"("\u00e9\u20AC")", R"("\ud83d\ude00")", R"("\u0000")",
        R"("\ud83d")", R"("\ude00")", R"("\ud83d\u0041")", R"("\ud83dx")", R"("\u12")", R"("\u12G4")", R"("\x")",
        "\"a\x01\"", "\"a\x7F\"", "\"tab\there\"", "\"new\nline\"", "\"unterminated", "\"ends in backslash\\",
        "\"\xC3\xA9\"", "\"\xE2\x82\xAC\"", "\"\xF0\x9F\x98\x80\"", "\"\xF4\x8F\xBF\xBF\"",
        "\"\xC0\x80\"", "\"\xC1\xBF\"", "\"\xE0\x80\x80\"", "\"\xE0\x9F\xBF\"", "\"\xED\xA0\x80\"", "\"\xED\x9F\xBF\"",
        "\"\xF0\x80\x80\x80\"", "\"\xF4\x90\x80\x80\"", "\"\xF5\x80\x80\x80\"", "\"\xFF\"", "\"\x80\"",
        "\"\xC3\"", "\"\xE2\x82\"", "\"\xF0\x9F\x98\"", "\"\xC3\x28\"",
        // objects and arrays
        R"({"a":1,"b":[true,false,null],"c":{"d":"e"}})", R"({ "a" : 1 , "b" : 2 })", R"({"a":1,"a":2})",
        R"({"a":1,})", R"({,})", R"({"a"})", R"({"a":})", R"({"a" 1})", R"({a:1})", R"({'a':1})", R"({"a":1 "b":2})",
        "[1,2,3]", "[1,]", "[,1]", "[1 2]", "[", "]", "[[[]]]", "[[]", R"([{"a":[{"b":null}]}])", "{\"\":0}",
        R"({"Data":{"save_0":"abc","save_1":null},"Permission":"Public","KeysToRemove":["x"]})",
    };
    int accepted = 0;
    // Each true adds one. A mismatch does not end the loop, so one run reports all disagreeing
    // inputs.
    for (const std::string& text : cases) accepted += AgreesWithNlohmann(text);
    EXPECT_GT(accepted, 30);  // the table exercises both sides
}

TEST(JsonReaderTest, AgreesWithNlohmannOnMutatedDocuments) {
    const std::vector<std::string> seeds = {
        R"({"Data":{"save_0":"AbC+/9","save_1":"\u00e9\ud83d\ude00"},"Permission":"Private","KeysToRemove":[]})",
        R"({"Statistics":[{"StatisticName":"score","Value":-42,"Version":3}],"x":[1.5e3,0,-0.0,true,null]})",
        "{\"CustomId\":\"d\xC3\xA9vice\",\"CreateAccount\":true,\"InfoRequestParameters\":{\"GetUserData\":false}}",
    };
    // Mostly characters that JSON gives a meaning, plus control and non-ASCII bytes, so that an
    // edit tends to give a near miss of the grammar instead of plain noise.
    const std::string alphabet = "{}[]:,\"\\/u0123456789abcdefABCDEF.eE+- \n\txtrufalsn\x01\x7F\xC3\xA9\xED\xA0\xF0\x9F\xFF";
    // A fixed seed, with plain remainders in place of library distributions, gives the same texts
    // on each run, so a failure can be repeated.
    std::mt19937 random(20261223);
    for (int round = 0; round < 4000; ++round) {
        std::string text = seeds[static_cast<size_t>(round) % seeds.size()];
        int edits = 1 + static_cast<int>(random() % 3);
        // The size is a divisor below, so an empty text has to end the edits.
        for (int e = 0; e < edits && !text.empty(); ++e) {
            size_t at = random() % text.size();
            char c = alphabet[random() % alphabet.size()];
            switch (random() % 3) {
                case 0: text[at] = c; break;
                case 1: text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), c); break;
                default: text.erase(at, 1 + random() % 3); break;
            }
        }
        AgreesWithNlohmann(text);
        if (HasFailure()) break;  // one reported input is enough to debug from
    }
}

TEST(JsonReaderTest, NestingIsLimited) {
    auto nested = [](int depth) { return std::string(static_cast<size_t>(depth), '[') + "1" + std::string(static_cast<size_t>(depth), ']'); };
    JsonReadFailure failure = JsonReadFailure::None;
    // The limit is inclusive: 64 brackets pass and 65 do not. dump writes no whitespace, so it
    // gives back the input exactly.
    json deepest = JsonReader::Parse(nested(64), 64, failure);
    EXPECT_EQ(failure, JsonReadFailure::None);
    EXPECT_EQ(deepest.dump(), nested(64));
    JsonReader::Parse(nested(65), 64, failure);
    EXPECT_EQ(failure, JsonReadFailure::TooDeep);
    JsonReader::Parse("{\"a\":" + std::string(100000, '['), 64, failure);
    EXPECT_EQ(failure, JsonReadFailure::TooDeep);  // refused before it could exhaust the stack
}

TEST(JsonReaderTest, LongStringsKeepEveryByte) {
    std::string value;
    // 31 and 90 share no factor, so the characters run through all 90 codes from '!' to 'z', quote
    // and backslash included. dump has to escape those two, so the reader meets escapes scattered
    // over a long string.
    for (int i = 0; i < 20000; ++i) value += static_cast<char>('!' + (i * 31) % 90);
    value += "\xC3\xA9\xF0\x9F\x98\x80 end";
    json document = {{"Data", {{"save", value}}}};
    std::string text = document.dump();
    JsonReadFailure failure = JsonReadFailure::None;
    json parsed = JsonReader::Parse(text, 64, failure);
    ASSERT_EQ(failure, JsonReadFailure::None);
    EXPECT_EQ(parsed["Data"]["save"].get<std::string>(), value);
}

}  // namespace
}  // namespace Backend::Api
