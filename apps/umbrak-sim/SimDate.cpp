/*
 * Converts dates between the simulator's text forms and DateTime, leaving the compact forms to the
 * game's own serializer.
 */
#include "apps/umbrak-sim/SimDate.h"

#include <fmt/core.h>

#include "data/records/DateSerializer.h"

namespace Simulator {

std::optional<Utility::DateTime> SimDate::Parse(std::string_view text) {
    // Length alone picks the form: 14 characters include seconds. Other lengths, wrong ones too,
    // go to the minute parser to accept or reject.
    if (text.size() == 14) return InGameData::DateSerializer::DateFromSecondsString(text);
    return InGameData::DateSerializer::DateFromString(text);
}

std::string SimDate::ToText(Utility::DateTime date) {
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", date.Year(), date.Month(), date.Day(), date.Hour(),
                       date.Minute(), date.Second());
}

std::string SimDate::ToCompact(Utility::DateTime date) {
    return InGameData::DateSerializer::DateToSecondsString(date);
}

}  // namespace Simulator
