// SimDate: the dates of the simulator's command line and action files.
//
// "yyyyMMddHHmm" (the game's saved-date form) or "yyyyMMddHHmmss" when a designer needs a time
// between two turns. Stateless; any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/DateTime.h"

namespace Simulator {

class SimDate {
public:
    // Empty unless the text is exactly 12 or 14 ASCII digits forming a valid date and time.
    static std::optional<Utility::DateTime> Parse(std::string_view text);
    // "yyyy-MM-dd HH:mm:ss", for the readable summary.
    static std::string ToText(Utility::DateTime date);
    // "yyyyMMddHHmmss", for the summary file: the same form the command line accepts.
    static std::string ToCompact(Utility::DateTime date);
};

}  // namespace Simulator
