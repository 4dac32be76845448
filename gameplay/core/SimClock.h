// SimClock: the clock's CurrentDate for the simulation's hot paths.
//
// During a catch-up every gate, slot and tech asks for "now" several times per turn, and each
// answer converts the seconds since start through float and double into ticks. The date only
// changes when the clock's anchor or the engine's real time changes, so the last answer is kept
// and compared by those two inputs. The value is always exactly GameTurnManager::CurrentDate().
// Main thread only.
#pragma once

#include <cstdint>

#include "engine/core/DateTime.h"
#include "engine/core/Time.h"
#include "gameplay/clock/GameTurnManager.h"

namespace Gameplay::Detail {

class SimClock {
public:
    static ::Utility::DateTime Now() {
        const int64_t anchor = GameTurnManager::StartingTime.Ticks();
        const double realtime = Engine::Time::RealtimeSinceStartup();
        if (anchor != cachedAnchor || realtime != cachedRealtime || !cached) {
            cachedNow = GameTurnManager::CurrentDate();
            cachedAnchor = anchor;
            cachedRealtime = realtime;
            cached = true;
        }
        return cachedNow;
    }

private:
    static inline int64_t cachedAnchor = 0;
    static inline double cachedRealtime = 0;
    static inline bool cached = false;
    static inline ::Utility::DateTime cachedNow;
};

}  // namespace Gameplay::Detail
