#include "apps/umbrak-sim/SimDate.h"

#include <fmt/core.h>

#include "data/records/DateSerializer.h"

namespace Simulator {

std::optional<Utility::DateTime> SimDate::Parse(std::string_view text) {
    if (text.size() != 12 && text.size() != 14) return std::nullopt;
    auto minute = InGameData::DateSerializer::DateFromString(text.substr(0, 12));
    if (!minute) return std::nullopt;
    if (text.size() == 12) return minute;
    const char tens = text[12];
    const char ones = text[13];
    if (tens < '0' || tens > '5' || ones < '0' || ones > '9') return std::nullopt;
    return minute->AddSeconds((tens - '0') * 10 + (ones - '0'));
}

std::string SimDate::ToText(Utility::DateTime date) {
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", date.Year(), date.Month(), date.Day(), date.Hour(),
                       date.Minute(), date.Second());
}

std::string SimDate::ToCompact(Utility::DateTime date) {
    return fmt::format("{:04}{:02}{:02}{:02}{:02}{:02}", date.Year(), date.Month(), date.Day(), date.Hour(),
                       date.Minute(), date.Second());
}

}  // namespace Simulator
