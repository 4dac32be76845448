// GameTurnManager: the game's only clock (turns of TurnDuration seconds on server time).
//
// Its state and events are class-level so that plain objects (gates, slots, challenges) can
// subscribe to the turn phases and read CurrentDate without a reference to the component.
// Main thread only. The simulation never reads the wall clock: "now" is CurrentDate(), which
// during a fast-forward is the simulated time of the turn being replayed.
//
// This header holds the class-level part; the component part (start-up, fast-forward, live
// turn routine, suspend/resume) is added by the clock component's implementation.
#pragma once

#include <string>

#include "engine/core/DateTime.h"
#include "engine/core/Event.h"
#include "engine/core/Time.h"

namespace Gameplay {

enum class GameClockStates { stopped = 0, fastforward = 1, running = 2 };

class GameTurnManager {
public:
    static inline int TurnDuration = 60;
    static inline GameClockStates GameClockState = GameClockStates::stopped;
    static inline Utility::DateTime StartingTime;
    static inline Utility::DateTime RealStartingTime;
    static inline Utility::DateTime LastTurnDate;

    static inline Utility::Event<> OnTurnStartPhase;
    static inline Utility::Event<> OnTurnMainPhase;
    static inline Utility::Event<> OnTurnEndPhase;
    static inline Utility::Event<> OnPause;
    static inline Utility::Event<int> OnFastForwardStart;
    static inline Utility::Event<> OnFastForwardFinish;

    // StartingTime plus the seconds since app start, taken as a single-precision value.
    static Utility::DateTime CurrentDate() {
        return StartingTime.AddSeconds(static_cast<float>(Engine::Time::RealtimeSinceStartup()));
    }
    static Utility::DateTime RealCurrentDate() {
        return RealStartingTime.AddSeconds(static_cast<float>(Engine::Time::RealtimeSinceStartup()));
    }
    static bool DateHasExpire(Utility::DateTime date) { return date <= CurrentDate(); }
    static float SecondsUntilNextTurn();
    static std::string TimeUntilDateMsg(Utility::DateTime date, int sFigures);

    // Clears every subscriber of the six class-level events (called when the component dies).
    static void ClearEvents();
};

}  // namespace Gameplay
