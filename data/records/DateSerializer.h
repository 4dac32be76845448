// DateSerializer: the one text form of every saved and scheduled date, "yyyyMMddHHmm".
//
// Twelve ASCII digits (year, month, day, hour 00-23, minute), Gregorian calendar, no time zone:
// the instants are on the game clock. Seconds are not kept, so writing truncates to the minute.
// The few dates that need seconds (the end of the last played turn of a save, the simulator's and
// the scripts' times) add two digits of seconds: "yyyyMMddHHmmss", truncated to the second.
// Stateless; callable from any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/DateTime.h"

namespace InGameData {

class DateSerializer {
public:
    // The value of dates that have never been set (2000-10-10 20:20).
    static constexpr std::string_view DefaultDate = "200010102020";

    static std::string DateToString(Utility::DateTime date);
    // Empty when the text is not exactly twelve digits forming a valid date and time.
    static std::optional<Utility::DateTime> DateFromString(std::string_view text);
    static bool IsDate(std::string_view text) { return DateFromString(text).has_value(); }
    static std::string DateToSecondsString(Utility::DateTime date);
    // Empty unless the text is exactly fourteen digits forming a valid date and time.
    static std::optional<Utility::DateTime> DateFromSecondsString(std::string_view text);
    static Utility::DateTime DefaultDateTime() { return Utility::DateTime(2000, 10, 10, 20, 20); }
};

}  // namespace InGameData
