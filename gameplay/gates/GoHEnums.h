// Gate enumerations: the life states of a gate and the gate values a gate tech changes.
// Values are the integers stored in meta data.
#pragma once

namespace Gameplay::Detail {

enum class GoHState { queued = 0, created = 1, open = 2, closed = 3, destroyed = 4 };

// The state's name as logs, status lines and summaries write it.
constexpr const char* GoHStateName(GoHState state) {
    switch (state) {
        case GoHState::queued:
            return "queued";
        case GoHState::created:
            return "created";
        case GoHState::open:
            return "open";
        case GoHState::closed:
            return "closed";
        case GoHState::destroyed:
            return "destroyed";
    }
    return "unknown";
}

enum class GoHStatsType {
    heat = 0,
    corruption = 1,
    corruptionLimit = 2,
    militaryA = 3,
    militaryB = 4,
    cultureA = 5,
    cultureB = 6,
    cultureC = 7,
};

}  // namespace Gameplay::Detail
