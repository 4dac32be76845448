/*
 * Raises the start, main and end phase of a turn whenever the clock passes a multiple of the turn
 * length, first for turns missed since a save or pause, then live. The current date is an anchor
 * plus the seconds since app start: StartingTime is the anchor of CurrentDate, which FastForward
 * moves into the past and puts back, and RealStartingTime that of RealCurrentDate. OnObjectsReady
 * sets both and calls StartSimulation, which runs FastForward, whose callback starts TurnRoutine.
 * GameClockState keeps the live loop going and decides what a resume does, while PlayedUntil holds
 * back turns that a save already contains.
 */
#include "gameplay/clock/GameTurnManager.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/EngineLog.h"
#include "engine/core/InjectionContext.h"
#include "engine/core/Input.h"
#include "gameplay/clock/IGameDataSource.h"
#include "gameplay/clock/IStackableMessages.h"

namespace Gameplay {

using Engine::EngineLog;
using Utility::DateTime;
using Utility::TimeSpan;

namespace {
TimeSpan WholeSeconds(int64_t seconds) {
    return TimeSpan(seconds * TimeSpan::TicksPerSecond);
}
}  // namespace

// The result is above 0 and at most one turn. With 60-second turns, 45.250 s past the minute gives
// 60 - 45 = 15, less 0.25, so 14.75; exactly on a boundary it gives the full 60, not 0.
float GameTurnManager::SecondsUntilNextTurn() {
    const DateTime now = CurrentDate();
    // Integer part in integers, then the milliseconds as float: turns fire on second-of-minute
    // boundaries that are multiples of TurnDuration.
    const int whole = TurnDuration - now.Second() % TurnDuration;
    return static_cast<float>(whole) - static_cast<float>(now.Millisecond()) / 1000.0f;
}

// Drops the fraction of the second before adding, so with 60-second turns 12:00:45.250 gives
// exactly 12:01:00, a date that TurnRoutine can compare with PlayedUntil.
DateTime GameTurnManager::NextTurnBoundary() {
    const DateTime now = CurrentDate();
    const DateTime wholeSecond(now.Ticks() - now.Ticks() % TimeSpan::TicksPerSecond);
    return wholeSecond + WholeSeconds(TurnDuration - now.Second() % TurnDuration);
}

// sFigures limits the number of parts and also sets the smallest unit that may lead, while a
// larger unit that is not zero leads regardless. With 2 figures, 5h 3m 20s gives "5h 3m "; with 3
// figures, 3m 20s gives "0h 3m 20s ". Bare seconds carry no unit and no trailing space.
std::string GameTurnManager::TimeUntilDateMsg(DateTime date, int sFigures) {
    const TimeSpan span = date - CurrentDate();
    const int days = span.Days();
    const int hours = span.Hours();
    const int minutes = span.Minutes();
    const int seconds = span.Seconds();
    std::string text;
    auto part = [&text](int value, const char* unit) {
        text += std::to_string(value);
        text += unit;
    };
    if (sFigures > 3 || days != 0) {
        part(days, "d ");
        if (sFigures >= 2) part(hours, "h ");
        if (sFigures >= 3) part(minutes, "m ");
        if (sFigures >= 4) part(seconds, "s ");
    } else if (sFigures > 2 || hours != 0) {
        part(hours, "h ");
        if (sFigures >= 2) part(minutes, "m ");
        if (sFigures >= 3) part(seconds, "s ");
    } else if (sFigures > 1 || minutes != 0) {
        part(minutes, "m ");
        if (sFigures >= 2) part(seconds, "s ");
    } else {
        text = std::to_string(seconds);
    }
    return text;
}

void GameTurnManager::ClearEvents() {
    OnTurnStartPhase.Clear();
    OnTurnMainPhase.Clear();
    OnTurnEndPhase.Clear();
    OnPause.Clear();
    OnFastForwardStart.Clear();
    OnFastForwardFinish.Clear();
}

GameTurnManager::GameTurnManager(int turnDuration) : turnDuration(DefaultTurnDuration) {
    SetTurnDuration(turnDuration);
}

void GameTurnManager::SetTurnDuration(int seconds) {
    // A zero or negative turn would never end a fast-forward and divides by zero.
    if (seconds < 1) {
        EngineLog::Warning("Turn duration " + std::to_string(seconds) + " is not positive; using 1 second");
        seconds = 1;
    }
    turnDuration = seconds;
}

void GameTurnManager::Inject(IGameDataSource* dataManager_, IStackableMessages* messageManager_) {
    dataManager = dataManager_;
    messageManager = messageManager_;
    if (dataManager != nullptr) dataManager->ObjectsReady().Add(this, &GameTurnManager::OnObjectsReady);
    Instance = this;
    // A new scene has played nothing yet; an earlier scene's turns are not this world's.
    PlayedUntil = DateTime::MinValue();
}

void GameTurnManager::InjectDependencies(Engine::InjectionContext& context) {
    context.Call(this, &GameTurnManager::Inject);
}

void GameTurnManager::OnObjectsReady() {
    // Both anchors have to be set before StartSimulation, because FastForward measures the missed
    // time with RealCurrentDate.
    StartingTime = RealStartingTime = dataManager->StartingDate();
    initialized = true;
    EngineLog::Info("Simulation Began");
    StartSimulation();
}

void GameTurnManager::StartSimulation() {
    TurnDuration = turnDuration;
    // With no save the date is MinValue, which FastForward then cuts to its three-day limit.
    const DateTime from = dataManager != nullptr ? dataManager->LastSaveTime() : DateTime::MinValue();
    PlayedUntil = from;
    StartRoutine(FastForward(from, [this] { StartTurnRoutine(); }));
}

void GameTurnManager::RaiseTurnPhases(bool logPhases) {
    if (OnTurnStartPhase.HasSubscribers()) OnTurnStartPhase.Raise();
    if (logPhases) EngineLog::Info("Turn Start");
    if (OnTurnMainPhase.HasSubscribers()) OnTurnMainPhase.Raise();
    if (logPhases) EngineLog::Info("Turn Main");
    if (OnTurnEndPhase.HasSubscribers()) OnTurnEndPhase.Raise();
    if (logPhases) EngineLog::Info("Turn End");
}

Engine::Routine GameTurnManager::FastForward(DateTime fromDate, std::function<void()> onFastForwardComplete) {
    GameClockState = GameClockStates::fastforward;

    const TimeSpan cap(MaxFastForwardDays, 0, 0, 0);
    if ((RealCurrentDate() - fromDate).TotalDays() > static_cast<double>(MaxFastForwardDays))
        fromDate = RealCurrentDate() - cap;

    // Rewind the simulated clock to fromDate, then back to the turn boundary at or before it.
    StartingTime = fromDate - WholeSeconds(static_cast<int64_t>(Engine::Time::RealtimeSinceStartup()));
    // With 20-second turns and a fromDate of 12:00:45, this takes off 45 % 20 = 5 seconds and the
    // replay begins at 12:00:40.
    StartingTime = StartingTime - WholeSeconds(CurrentDate().Second() % turnDuration);

    EngineLog::Info("Fastforward from " + fromDate.ToString() + " to " + RealCurrentDate().ToString());
    if (fromDate > RealCurrentDate())
        EngineLog::Info("The last save (" + fromDate.ToString() + ") is " +
                        std::to_string(static_cast<int64_t>((fromDate - RealCurrentDate()).TotalSeconds())) +
                        " s ahead of the server time (" + RealCurrentDate().ToString() +
                        "): its turns were played already, so none is replayed and live turns wait until then");
    // The value is the length of the gap after the cap, in rounded seconds; it is negative when
    // the save is ahead of the server time.
    if (OnFastForwardStart.HasSubscribers())
        OnFastForwardStart.Raise(static_cast<int>(std::nearbyint((RealCurrentDate() - fromDate).TotalSeconds())));

    // Each replayed turn's interval, in whole seconds (a pause date keeps its milliseconds): every
    // turn that ended by now is replayed. Compared with the fractions of the two clocks instead,
    // the turn that ended within the last second would be left to no one, as the live turns
    // begin at the next boundary.
    const DateTime firstTurn = StartingTime + WholeSeconds(static_cast<int64_t>(Engine::Time::RealtimeSinceStartup()));
    DateTime turnEnd = DateTime(firstTurn.Ticks() - firstTurn.Ticks() % TimeSpan::TicksPerSecond) + WholeSeconds(turnDuration);
    // Read once, so the loop has a fixed end. With 60-second turns, a save at 12:00:00 and now at
    // 12:03:10, the turns ending at 12:01, 12:02 and 12:03 are replayed, and 12:04 is left to the
    // live loop.
    const DateTime now = RealCurrentDate();
    if (turnEnd <= now) {
        int turns = 0;
        while (turnEnd <= now) {
            RaiseTurnPhases(false);
            // Moving the anchor advances CurrentDate by one turn. It happens after the phases, so
            // their handlers see the time at which the replayed turn starts.
            StartingTime = StartingTime + WholeSeconds(TurnDuration);
            if (turnEnd > PlayedUntil) PlayedUntil = turnEnd;
            turnEnd = turnEnd + WholeSeconds(TurnDuration);
            ++turns;
        }
        EngineLog::Info("Fastforwarded: " + std::to_string(turns) + " turns");
    }
    // Puts CurrentDate back on server time before the routine yields, so nothing that runs in
    // between reads the simulated date.
    StartingTime = RealStartingTime;

    co_await Engine::NextFrame{};

    if (OnFastForwardFinish.HasSubscribers()) OnFastForwardFinish.Raise();
    // Set before the callback, which leads to TurnRoutine: that routine sets running, and stopping
    // the clock afterwards could end its loop.
    GameClockState = GameClockStates::stopped;
    if (onFastForwardComplete) onFastForwardComplete();
}

void GameTurnManager::StartTurnRoutine() {
    // Ends an earlier loop first; two at once would play each boundary twice.
    if (!turnRoutine.IsEmpty()) StopRoutine(turnRoutine);
    turnRoutine = StartRoutine(TurnRoutine());
}

void GameTurnManager::StopTurnRoutine() {
    if (!turnRoutine.IsEmpty()) StopRoutine(turnRoutine);
    GameClockState = GameClockStates::stopped;
}

Engine::Routine GameTurnManager::TurnRoutine() {
    GameClockState = GameClockStates::running;
    co_await Engine::NextFrame{};
    int heldBack = 0;
    while (GameClockState == GameClockStates::running) {
        // Taken before the wait, because once the boundary has passed NextTurnBoundary returns the
        // following one.
        const DateTime turnEnd = NextTurnBoundary();
        co_await Engine::WaitRealSeconds{SecondsUntilNextTurn()};
        // With 60-second turns, a save at 12:05:00 and a server time of 12:02:30, the boundaries
        // 12:03, 12:04 and 12:05 are skipped and 12:06 is the first turn played.
        if (turnEnd <= PlayedUntil) {
            // The save this start resumed from was made after this turn: it holds the turn already.
            ++heldBack;
            continue;
        }
        if (heldBack > 0) {
            EngineLog::Info("Live turns resume after the last save's turn (" + PlayedUntil.ToString() + "): " +
                            std::to_string(heldBack) + " turns up to it were not played again");
            heldBack = 0;
        }
        LastTurnDate = CurrentDate();
        RaiseTurnPhases(true);
        // Stores the exact boundary, whereas LastTurnDate holds the time the wait really ended.
        // Handlers of this turn still see the previous turn's end here.
        PlayedUntil = turnEnd;
    }
}

void GameTurnManager::OnApplicationPause(bool pause) {
    if (!initialized) return;
    if (pause) {
        // Only a running clock records a pause date, so a second pause in a row keeps the first
        // date, though OnPause is raised again.
        if (GameClockState == GameClockStates::running) {
            pauseDate = CurrentDate();
            EngineLog::Info("Paused at " + CurrentDate().ToString() + " (pause date " + pauseDate.ToString() + ")");
            StopTurnRoutine();
        }
        OnPause.Raise();
        return;
    }

    const auto pausedMinutes = static_cast<float>((CurrentDate() - pauseDate).TotalMinutes());
    // A state other than stopped means the app resumed during a fast-forward or without a recorded
    // pause, so there is no valid date to replay from.
    if (GameClockState != GameClockStates::stopped || pausedMinutes > static_cast<float>(MaxPauseMinutes)) {
        EngineLog::Info("Resumed after " + std::to_string(pausedMinutes) + " minutes: reloading the game");
        App().Scenes().LoadScene(0);
        return;
    }
    StopTurnRoutine();
    // The condition stays false through the whole replay, since the state becomes running only
    // once TurnRoutine begins.
    if (messageManager != nullptr)
        messageManager->AddStackableMessage("Loading " + pauseDate.ToString() + " to: " + RealCurrentDate().ToString(),
                                            [] { return GameClockState == GameClockStates::running; });
    // The replay includes the turn that the pause interrupted: paused at 12:00:40 and resumed at
    // 12:02:10 with 60-second turns, it plays those ending at 12:01 and 12:02.
    StartRoutine(FastForward(pauseDate, [this] { StartTurnRoutine(); }));
    OnPause.Raise();
}

void GameTurnManager::Update() {
    const Engine::IInput* input = App().Input();
    if (input == nullptr) return;
    if (input->GetKeyDown(Engine::KeyCode::P)) OnApplicationPause(true);
    if (input->GetKeyDown(Engine::KeyCode::O)) OnApplicationPause(false);
}

void GameTurnManager::OnDestroy() {
    ClearEvents();
    if (dataManager != nullptr) dataManager->ObjectsReady().Remove(this, &GameTurnManager::OnObjectsReady);
    // Another component may have been injected already, and its Instance must stay.
    if (Instance == this) Instance = nullptr;
}

}  // namespace Gameplay
