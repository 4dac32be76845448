#include "gameplay/clock/GameTurnManager.h"

namespace Gameplay {

float GameTurnManager::SecondsUntilNextTurn() {
    const Utility::DateTime now = CurrentDate();
    // Integer part in integers, then the milliseconds as float: turns fire on second-of-minute
    // boundaries that are multiples of TurnDuration.
    const int whole = TurnDuration - now.Second() % TurnDuration;
    return static_cast<float>(whole) - static_cast<float>(now.Millisecond()) / 1000.0f;
}

std::string GameTurnManager::TimeUntilDateMsg(Utility::DateTime date, int sFigures) {
    const Utility::TimeSpan span = date - CurrentDate();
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

}  // namespace Gameplay
