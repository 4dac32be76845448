// ReplayClock: runs the game clock of a replay on virtual time: the start-up (anchor at the
// starting date, fast-forward from the last save, at most 3 days) and then live turns up to any
// later date, one frame per turn boundary, so a day of play takes milliseconds.
//
// One per replay, main thread; the clock's state is class-level, so only one replay runs in a
// process at a time. Connect before the data loads (as the clock subscribes to ObjectsReady at
// injection); the start-up happens when the data manager raises ObjectsReady.
#pragma once

#include "apps/umbrak-sim/ReplayDataManager.h"
#include "engine/core/DateTime.h"
#include "engine/core/Event.h"

namespace Simulator {

class ReplayClock {
public:
    ReplayClock();
    ~ReplayClock();
    ReplayClock(const ReplayClock&) = delete;
    ReplayClock& operator=(const ReplayClock&) = delete;

    void Connect(ReplayDataManager& dataManager, int turnSeconds);
    // True once the start-up is over and live turns run.
    bool Running() const;
    // Live turns (and frames) until the clock reads `date`; every turn due at or before it fires.
    // Precondition: Running(), `date` not before CurrentDate().
    void AdvanceTo(::Utility::DateTime date);
    ::Utility::DateTime CurrentDate() const;

    int FastForwardTurns() const { return fastForwardTurns; }
    int LiveTurns() const { return liveTurns; }

private:
    void HandleObjectsReady();
    void HandleTurnStart();
    void FastForward(::Utility::DateTime fromDate);
    void LiveTurn();

    int turnSeconds = 60;
    ReplayDataManager* dataManager = nullptr;
    int fastForwardTurns = 0;
    int liveTurns = 0;
    bool running = false;
};

}  // namespace Simulator
