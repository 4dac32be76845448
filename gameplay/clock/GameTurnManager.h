// GameTurnManager: the game's only clock (turns of TurnDuration seconds on server time).
//
// Its state and events are class-level so that plain objects (gates, slots, challenges) can
// subscribe to the turn phases and read CurrentDate without a reference to the component.
// Main thread only. The simulation never reads the wall clock: "now" is CurrentDate(), which
// during a fast-forward is the simulated time of the turn being replayed.
//
// The component (one in the game scene) anchors the clock to the server's starting date when
// the game data is ready, replays the turns missed since the last save (at most 3 days) in one
// frame, then fires live turns on the turn boundaries of server time. On suspend it stops; on a
// resume within 3 minutes it replays the pause, otherwise it reloads the app from its first
// scene. Collaborators (injected): IGameDataSource and IStackableMessages. Destroying it clears
// every subscriber of the six class-level events; the dates and GameClockState keep their values
// until the next start-up.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/DateTime.h"
#include "engine/core/Event.h"
#include "engine/core/Time.h"

namespace Gameplay {

class IGameDataSource;
class IStackableMessages;

enum class GameClockStates { stopped = 0, fastforward = 1, running = 2 };

class GameTurnManager : public Engine::Component {
public:
    static constexpr int DefaultTurnDuration = 60;
    // The longest stretch a fast-forward replays.
    static constexpr int MaxFastForwardDays = 3;
    // A resume after a longer pause reloads the app instead of replaying it.
    static constexpr double MaxPauseMinutes = 3.0;

    static inline int TurnDuration = DefaultTurnDuration;
    static inline GameClockStates GameClockState = GameClockStates::stopped;
    static inline Utility::DateTime StartingTime;
    static inline Utility::DateTime RealStartingTime;
    static inline Utility::DateTime LastTurnDate;
    // The end of the last turn played, live or replayed (the turn that starts at t ends at
    // t + TurnDuration): the date a save resumes from. Starting the simulation sets it to the
    // save's, so a save dated after the server's time holds live turns back until that date
    // instead of playing its turns again.
    static inline Utility::DateTime PlayedUntil;
    // The live component; none before injection and after it is destroyed.
    static inline GameTurnManager* Instance = nullptr;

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
    // The boundary SecondsUntilNextTurn counts to, as a date of whole seconds.
    static Utility::DateTime NextTurnBoundary();
    // Remaining time to `date` as "1d 5h ", "5h 3m ", "42" ... with up to `sFigures` parts.
    static std::string TimeUntilDateMsg(Utility::DateTime date, int sFigures);

    // Clears every subscriber of the six class-level events (called when the component dies).
    static void ClearEvents();

    // `turnDuration`: the scene's configured turn length in seconds (at least 1).
    explicit GameTurnManager(int turnDuration = DefaultTurnDuration);

    void Inject(IGameDataSource* dataManager, IStackableMessages* messageManager);
    void InjectDependencies(Engine::InjectionContext& context) override;

    // The configured length; TurnDuration takes it over when the simulation next starts.
    int ConfiguredTurnDuration() const { return turnDuration; }
    void SetTurnDuration(int seconds);

    void StartSimulation();
    // The replay routine: replays in its first frame, finishes in the next, then calls
    // `onFastForwardComplete`. Start it with StartRoutine.
    Engine::Routine FastForward(Utility::DateTime fromDate, std::function<void()> onFastForwardComplete);
    void StartTurnRoutine();
    void StopTurnRoutine();

    bool Initialized() const { return initialized; }
    Utility::DateTime PauseDate() const { return pauseDate; }

    // Suspend (true) and resume (false) of the app; keys P and O do the same while testing.
    void OnApplicationPause(bool pause) override;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void OnObjectsReady();
    Engine::Routine TurnRoutine();
    static void RaiseTurnPhases(bool logPhases);

    int turnDuration;
    Engine::RoutineHandle turnRoutine;
    Utility::DateTime pauseDate = Utility::DateTime::MinValue();
    bool initialized = false;
    IGameDataSource* dataManager = nullptr;
    IStackableMessages* messageManager = nullptr;
};

}  // namespace Gameplay
