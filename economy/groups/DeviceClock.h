// DeviceClock: the phone's own clock, which the store's date filters read (the game clock is for
// the simulation; offers end by the calendar of the device).
//
// Main thread. Override exists for tests and tools that need a given day; Reset returns to the
// wall clock. There is no time-zone data on the device layer, so the clock reads UTC.
#pragma once

#include <optional>

#include "engine/core/DateTime.h"

namespace Economy {

class DeviceClock {
public:
    static Utility::DateTime Now() { return overrideNow ? *overrideNow : Utility::DateTime::UtcNow(); }
    static void Override(Utility::DateTime now) { overrideNow = now; }
    static void Reset() { overrideNow.reset(); }

private:
    static inline std::optional<Utility::DateTime> overrideNow;
};

}  // namespace Economy
