/*
 * Converts dates to and from fixed-width digit text. The seconds form is the minute form plus two
 * digits, so its parser passes the first twelve characters to the minute parser and adds the rest.
 */
#include "data/records/DateSerializer.h"

#include <cstdio>

namespace InGameData {

std::string DateSerializer::DateToString(Utility::DateTime date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d", date.Year(), date.Month(), date.Day(), date.Hour(),
                  date.Minute());
    return text;
}

std::optional<Utility::DateTime> DateSerializer::DateFromString(std::string_view text) {
    if (text.size() != 12) return std::nullopt;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    // Needs the digit check above, since it subtracts '0' blindly: in "202403151830", number(4, 2)
    // reads "03" as 0 * 10 + 3 = 3.
    const auto number = [&](size_t from, size_t count) {
        int value = 0;
        for (size_t i = from; i < from + count; ++i) value = value * 10 + (text[i] - '0');
        return value;
    };
    const int year = number(0, 4), month = number(4, 2), day = number(6, 2), hour = number(8, 2),
              minute = number(10, 2);
    // Digits alone would still allow month 13, so the fields are checked before a DateTime is
    // built.
    if (!Utility::DateTime::IsValid(year, month, day, hour, minute, 0)) return std::nullopt;
    return Utility::DateTime(year, month, day, hour, minute);
}

std::string DateSerializer::DateToSecondsString(Utility::DateTime date) {
    char text[20];
    std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d", date.Year(), date.Month(), date.Day(), date.Hour(),
                  date.Minute(), date.Second());
    return text;
}

std::optional<Utility::DateTime> DateSerializer::DateFromSecondsString(std::string_view text) {
    if (text.size() != 14) return std::nullopt;
    const auto minute = DateFromString(text.substr(0, 12));
    const char tens = text[12];
    const char ones = text[13];
    // DateFromString never saw these two characters; capping the tens at 5 limits seconds to
    // 00-59.
    if (!minute || tens < '0' || tens > '5' || ones < '0' || ones > '9') return std::nullopt;
    return minute->AddSeconds((tens - '0') * 10 + (ones - '0'));
}

}  // namespace InGameData
