/*
 * Converts instants to and from their wire text. Formatting writes one fixed layout, while parsing
 * also takes shorter or longer fractions, checks each position by hand and answers nullopt for
 * anything else.
 */
#include "backend/api/WireTime.h"

#include <cstdio>

namespace Backend::Api {

std::string FormatWireTime(Utility::DateTime time) {
    // The usual result takes 24 characters and the closing zero.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", time.Year(), time.Month(), time.Day(),
                  time.Hour(), time.Minute(), time.Second(), time.Millisecond());
    return buffer;
}

std::optional<Utility::DateTime> ParseWireTime(std::string_view text) {
    // Checks its own bounds and accepts digits only, so signs and spaces fail.
    auto digits = [&](size_t at, size_t count, int& out) {
        if (at + count > text.size()) return false;
        out = 0;
        for (size_t i = at; i < at + count; ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
            out = out * 10 + (text[i] - '0');
        }
        return true;
    };
    int year, month, day, hour, minute, second;
    // The length test must come before text[4] and the later direct indexing.
    if (!digits(0, 4, year) || text.size() < 19 || text[4] != '-' || !digits(5, 2, month) || text[7] != '-' ||
        !digits(8, 2, day) || text[10] != 'T' || !digits(11, 2, hour) || text[13] != ':' || !digits(14, 2, minute) ||
        text[16] != ':' || !digits(17, 2, second))
        return std::nullopt;
    int millisecond = 0;
    size_t at = 19;
    if (at < text.size() && text[at] == '.') {
        ++at;
        // ".25" gives 2*100 + 5*10 = 250. After three digits the scale is 0, so further ones are
        // accepted but add nothing.
        int scale = 100;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            millisecond += (text[at] - '0') * scale;
            scale /= 10;
            ++at;
        }
    }
    if (at < text.size() && text[at] == 'Z') ++at;
    if (at != text.size() || !Utility::DateTime::IsValid(year, month, day, hour, minute, second)) return std::nullopt;
    return Utility::DateTime(year, month, day, hour, minute, second, millisecond);
}

}  // namespace Backend::Api
