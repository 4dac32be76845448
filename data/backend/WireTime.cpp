/*
 * Parses time text by fixed position, such as 2024-05-06T07:08:09.5Z, and yields nullopt when the
 * shape or the calendar values do not fit. Digits reads each fixed-width number; ParseWireTime
 * checks the separators, then adds the fraction to the whole seconds as ticks.
 */
#include "data/backend/WireTime.h"

namespace InGameData {

namespace {

bool Digits(std::string_view text, size_t at, size_t count, int& value) {
    if (at + count > text.size()) return false;
    value = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

}  // namespace

std::optional<Utility::DateTime> ParseWireTime(std::string_view text) {
    int year, month, day, hour, minute, second;
    // The length test comes before the first direct index, so text[4] through text[16] are sure to
    // exist.
    if (!Digits(text, 0, 4, year) || text.size() < 19 || text[4] != '-' || !Digits(text, 5, 2, month) ||
        text[7] != '-' || !Digits(text, 8, 2, day) || text[10] != 'T' || !Digits(text, 11, 2, hour) ||
        text[13] != ':' || !Digits(text, 14, 2, minute) || text[16] != ':' || !Digits(text, 17, 2, second))
        return std::nullopt;
    if (!Utility::DateTime::IsValid(year, month, day, hour, minute, second)) return std::nullopt;
    size_t at = 19;
    int64_t milliseconds = 0;
    if (at < text.size() && text[at] == '.') {
        size_t digits = 0;
        // Digits past the third are consumed but not rounded: .1239 gives 123, while .5 is padded
        // to 500 below.
        for (++at; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, ++digits)
            if (digits < 3) milliseconds = milliseconds * 10 + (text[at] - '0');
        if (digits == 0) return std::nullopt;
        for (; digits < 3; ++digits) milliseconds *= 10;
    }
    if (at < text.size() && text[at] == 'Z') ++at;
    // Leftover text is refused, so an offset such as +02:00 fails instead of being dropped.
    if (at != text.size()) return std::nullopt;
    Utility::DateTime base(year, month, day, hour, minute, second);
    return Utility::DateTime(base.Ticks() + milliseconds * Utility::TimeSpan::TicksPerMillisecond);
}

}  // namespace InGameData
