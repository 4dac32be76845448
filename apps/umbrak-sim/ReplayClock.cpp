#include "apps/umbrak-sim/ReplayClock.h"

#include <cmath>

#include "engine/core/Time.h"
#include "gameplay/clock/GameTurnManager.h"

namespace Simulator {

using Gameplay::GameClockStates;
using Gameplay::GameTurnManager;

ReplayClock::ReplayClock() {
    Engine::Time::Reset();
    GameTurnManager::ClearEvents();
    GameTurnManager::GameClockState = GameClockStates::stopped;
    // Subscribed before any gate exists, so it sees every turn first.
    GameTurnManager::OnTurnStartPhase.Add(this, &ReplayClock::HandleTurnStart);
}

ReplayClock::~ReplayClock() {
    GameTurnManager::ClearEvents();
    GameTurnManager::GameClockState = GameClockStates::stopped;
    if (dataManager != nullptr) dataManager->ObjectsReady.Remove(this, &ReplayClock::HandleObjectsReady);
}

void ReplayClock::Connect(ReplayDataManager& manager, int seconds) {
    dataManager = &manager;
    turnSeconds = seconds;
    dataManager->ObjectsReady.Add(this, &ReplayClock::HandleObjectsReady);
}

bool ReplayClock::Running() const { return running; }

::Utility::DateTime ReplayClock::CurrentDate() const { return GameTurnManager::CurrentDate(); }

void ReplayClock::HandleTurnStart() {
    if (GameTurnManager::GameClockState == GameClockStates::fastforward) ++fastForwardTurns;
    else ++liveTurns;
}

void ReplayClock::HandleObjectsReady() {
    GameTurnManager::StartingTime = dataManager->StartingDate();
    GameTurnManager::RealStartingTime = dataManager->StartingDate();
    GameTurnManager::TurnDuration = turnSeconds;
    FastForward(dataManager->LastSaveTime());
    GameTurnManager::GameClockState = GameClockStates::running;
    running = true;
}

void ReplayClock::FastForward(::Utility::DateTime fromDate) {
    GameTurnManager::GameClockState = GameClockStates::fastforward;
    const ::Utility::DateTime realNow = GameTurnManager::RealCurrentDate();
    if ((realNow - fromDate).TotalDays() > 3.0) fromDate = realNow - ::Utility::TimeSpan(3, 0, 0, 0);
    const double sinceStart = std::trunc(Engine::Time::RealtimeSinceStartup());
    GameTurnManager::StartingTime = fromDate.AddSeconds(-sinceStart);
    GameTurnManager::StartingTime =
        GameTurnManager::StartingTime.AddSeconds(-(GameTurnManager::CurrentDate().Second() % GameTurnManager::TurnDuration));
    GameTurnManager::OnFastForwardStart.Raise(static_cast<int>(std::lround((realNow - fromDate).TotalSeconds())));
    if (static_cast<float>((GameTurnManager::RealStartingTime - GameTurnManager::StartingTime).TotalSeconds()) >=
        static_cast<float>(GameTurnManager::TurnDuration)) {
        while ((GameTurnManager::RealCurrentDate() - GameTurnManager::CurrentDate()).TotalSeconds() >=
               GameTurnManager::TurnDuration) {
            if (GameTurnManager::OnTurnStartPhase.HasSubscribers()) GameTurnManager::OnTurnStartPhase.Raise();
            if (GameTurnManager::OnTurnMainPhase.HasSubscribers()) GameTurnManager::OnTurnMainPhase.Raise();
            if (GameTurnManager::OnTurnEndPhase.HasSubscribers()) GameTurnManager::OnTurnEndPhase.Raise();
            GameTurnManager::StartingTime = GameTurnManager::StartingTime.AddSeconds(GameTurnManager::TurnDuration);
        }
    }
    GameTurnManager::StartingTime = GameTurnManager::RealStartingTime;
    GameTurnManager::OnFastForwardFinish.Raise();
    GameTurnManager::GameClockState = GameClockStates::stopped;
}

void ReplayClock::AdvanceTo(::Utility::DateTime date) {
    while (true) {
        const double left = (date - GameTurnManager::CurrentDate()).TotalSeconds();
        if (left <= 0) return;
        const double untilTurn = GameTurnManager::SecondsUntilNextTurn();
        if (untilTurn > left) {
            Engine::Time::AdvanceFrame(left);
            return;
        }
        Engine::Time::AdvanceFrame(untilTurn);
        LiveTurn();
    }
}

void ReplayClock::LiveTurn() {
    GameTurnManager::LastTurnDate = GameTurnManager::CurrentDate();
    if (GameTurnManager::OnTurnStartPhase.HasSubscribers()) GameTurnManager::OnTurnStartPhase.Raise();
    if (GameTurnManager::OnTurnMainPhase.HasSubscribers()) GameTurnManager::OnTurnMainPhase.Raise();
    if (GameTurnManager::OnTurnEndPhase.HasSubscribers()) GameTurnManager::OnTurnEndPhase.Raise();
}

}  // namespace Simulator
