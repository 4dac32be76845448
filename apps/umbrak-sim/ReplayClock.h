// ReplayClock: the game clock of a replay, on virtual time. It hosts the real clock component in
// a one-scene app driven by the headless driver: the component anchors itself at the starting
// date and fast-forwards from the last save (at most 3 days) when the data manager raises
// ObjectsReady, then fires live turns on the turn boundaries. AdvanceTo runs one frame per turn
// boundary, each ending exactly on it, so a day of play takes milliseconds and every live turn
// sees the date of its boundary.
//
// One per replay, main thread; the clock's state is class-level, so only one replay runs in a
// process at a time. Create it after the data manager (the component unsubscribes from it when
// the app is torn down) and before the data loads.
#pragma once

#include <memory>

#include "apps/umbrak-sim/ReplayDataManager.h"
#include "engine/core/DateTime.h"

namespace Engine {
class Application;
class HeadlessDriver;
}  // namespace Engine

namespace Simulator {

class ReplayClock {
public:
    ReplayClock(ReplayDataManager& dataManager, int turnSeconds);
    ~ReplayClock();
    ReplayClock(const ReplayClock&) = delete;
    ReplayClock& operator=(const ReplayClock&) = delete;

    // After ObjectsReady: the frames that finish the fast-forward and start the live routine.
    void RunStartUp();
    // Live turns (and frames) until the clock reads `date`; every turn due at or before it fires.
    // Precondition: RunStartUp done; `date` not before CurrentDate().
    void AdvanceTo(::Utility::DateTime date);
    ::Utility::DateTime CurrentDate() const;

    int FastForwardTurns() const { return fastForwardTurns; }
    int LiveTurns() const { return liveTurns; }

private:
    void HandleTurnStart();

    std::unique_ptr<Engine::Application> app;
    std::unique_ptr<Engine::HeadlessDriver> driver;
    int fastForwardTurns = 0;
    int liveTurns = 0;
};

}  // namespace Simulator
