/*
 * Converts single JSON values to and from C++ scalars and words the errors for those that do not
 * fit. The ReadValue overloads check type and range before assigning, so a rejected value leaves
 * its target untouched and is reported through ReadContext::Fail. The WriteValue overloads do the
 * reverse. Parse turns text into a JSON tree, calling SyntaxError only after a failure to find the
 * position and reason.
 */
#include "data/records/RecordJson.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace InGameData {
namespace RecordJsonDetail {
namespace {

// Long values are cut so one bad entry cannot flood a log line.
std::string Excerpt(const nlohmann::json& value) {
    constexpr size_t limit = 60;
    // The replace handler matters: with the default one, dump throws on invalid UTF-8, and
    // building an error message would itself fail.
    std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() > limit) text = text.substr(0, limit) + "...";
    return text;
}

}  // namespace

// Returns an empty string when no known key is within two edits; on a tie the earliest in `known`
// wins.
std::string ClosestKey(std::string_view key, const std::vector<std::string_view>& known) {
    // Edit distance (insertions, deletions, substitutions and swaps of neighbours); up to 2 is
    // a slip.
    auto distance = [](std::string_view a, std::string_view b) {
        // d[i][j] is the cost of turning the first i characters of a into the first j of b; row
        // and column 0 are pure deletions and insertions.
        std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
        for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
        for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
        for (size_t i = 1; i <= a.size(); ++i)
            for (size_t j = 1; j <= b.size(); ++j) {
                d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
                // A swap of neighbours costs one edit: "timeOpne" is 1 from "timeOpen", where
                // substitutions alone would make it 2.
                if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                    d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
            }
        return d[a.size()][b.size()];
    };
    std::string best;
    // One above the accepted maximum, so the strict comparison below admits distances 0 to 2 only.
    size_t bestDistance = 3;
    for (const auto candidate : known) {
        const size_t d = distance(key, candidate);
        if (d < bestDistance) {
            bestDistance = d;
            best = std::string(candidate);
        }
    }
    return best;
}

void ReadContext::Fail(RecordErrorKind kind, const std::string& path, const nlohmann::json& value,
                       std::string_view expected) {
    // The first error wins; later calls neither replace it nor build a message.
    if (error) return;
    error = RecordError{kind, std::string(document) + ": " + (path.empty() ? "/" : path) + ": " + Excerpt(value) +
                                  " is not " + std::string(expected)};
}

void ReadValue(const nlohmann::json& json, int& out, const std::string& path, ReadContext& context) {
    // A number written with a fraction, such as 3.0, is stored as a float and fails here, as does
    // null.
    if (!json.is_number_integer()) return context.Fail(RecordErrorKind::WrongType, path, json, "an int");
    // Unsigned values are tested in their own type first: 18446744073709551615 fetched as int64_t
    // would become -1 and pass the range check below.
    if (json.is_number_unsigned()) {
        const auto value = json.get<uint64_t>();
        if (value > static_cast<uint64_t>(std::numeric_limits<int>::max()))
            return context.Fail(RecordErrorKind::OutOfRange, path, json, "a 32-bit int");
        out = static_cast<int>(value);
        return;
    }
    const auto value = json.get<int64_t>();
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return context.Fail(RecordErrorKind::OutOfRange, path, json, "a 32-bit int");
    out = static_cast<int>(value);
}

void ReadValue(const nlohmann::json& json, uint64_t& out, const std::string& path, ReadContext& context) {
    if (json.is_number_unsigned()) {
        out = json.get<uint64_t>();
        return;
    }
    // The parser stores integers without a minus sign as unsigned, so -1 lands here: an integer,
    // but out of range.
    if (json.is_number_integer()) return context.Fail(RecordErrorKind::OutOfRange, path, json, "an unsigned 64-bit int");
    context.Fail(RecordErrorKind::WrongType, path, json, "an unsigned 64-bit int");
}

void ReadValue(const nlohmann::json& json, float& out, const std::string& path, ReadContext& context) {
    if (!json.is_number()) return context.Fail(RecordErrorKind::WrongType, path, json, "a float");
    const auto value = json.get<double>();
    // Checked while still a double, because narrowing a value beyond float's range, such as 1e39,
    // is undefined behaviour.
    if (std::abs(value) > static_cast<double>(std::numeric_limits<float>::max()))
        return context.Fail(RecordErrorKind::OutOfRange, path, json, "a 32-bit float");
    out = static_cast<float>(value);
}

void ReadValue(const nlohmann::json& json, double& out, const std::string& path, ReadContext& context) {
    if (!json.is_number()) return context.Fail(RecordErrorKind::WrongType, path, json, "a double");
    out = json.get<double>();
}

void ReadValue(const nlohmann::json& json, bool& out, const std::string& path, ReadContext& context) {
    if (!json.is_boolean()) return context.Fail(RecordErrorKind::WrongType, path, json, "a bool");
    out = json.get<bool>();
}

void ReadValue(const nlohmann::json& json, std::string& out, const std::string& path, ReadContext& context) {
    // Null counts as absent and keeps the value already in `out`, unlike for numbers and bools,
    // which reject it.
    if (json.is_null()) return;
    if (!json.is_string()) return context.Fail(RecordErrorKind::WrongType, path, json, "a string");
    out = json.get<std::string>();
}

nlohmann::ordered_json WriteValue(int value) { return value; }
nlohmann::ordered_json WriteValue(uint64_t value) { return value; }
nlohmann::ordered_json WriteValue(double value) { return value; }
nlohmann::ordered_json WriteValue(bool value) { return value; }
nlohmann::ordered_json WriteValue(const std::string& value) { return value; }

nlohmann::ordered_json WriteValue(float value) {
    // Widening 0.1f gives 0.10000000149011612; going through the float's shortest decimal form
    // writes 0.1, which reads back as the same float.
    char text[32];
    // to_chars adds no terminator, so `end` must bound the text read back.
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    double widened = 0;
    std::from_chars(text, end, widened);
    return widened;
}

}  // namespace RecordJsonDetail

std::optional<nlohmann::json> RecordJson::Parse(std::string_view text, std::string_view document,
                                                RecordError& error) {
    // With exceptions turned off, bad text yields a discarded value instead of a throw.
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_discarded()) return json;
    error = RecordError{RecordErrorKind::InvalidJson, std::string(document) + ": not valid JSON: " + SyntaxError(text)};
    return std::nullopt;
}

std::string RecordJson::SyntaxError(std::string_view text) {
    try {
        const nlohmann::json parsed = nlohmann::json::parse(text);
        (void)parsed;
        return {};
    } catch (const nlohmann::json::parse_error& e) {
        // The parser counts bytes from 1 and stops after the offending one.
        const size_t stop = std::min(e.byte > 0 ? e.byte - 1 : 0, text.size());
        size_t line = 1;
        size_t lineStart = 0;
        for (size_t i = 0; i < stop; ++i)
            if (text[i] == '\n') {
                ++line;
                lineStart = i + 1;
            }
        // what() reads "[json.exception.parse_error.101] parse error at line 1, column 2: …":
        // the reason alone follows the position.
        std::string reason = e.what();
        const auto colon = reason.find(": ");
        if (colon != std::string::npos) reason = reason.substr(colon + 2);
        return "line " + std::to_string(line) + ", column " + std::to_string(stop - lineStart + 1) + ": " + reason;
    } catch (const nlohmann::json::exception& e) {
        // Reached by errors other than parse_error, such as out_of_range for 1e999; the library's
        // message is returned whole, without a computed position.
        return e.what();
    }
}

}  // namespace InGameData
