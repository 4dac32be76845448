// MapCountdown: what a countdown of GameTurnManager::TimeUntilDateMsg(date, 2) shows, as one
// number (which of its three forms, and its two figures), so a label can rebuild its text only
// when the shown figures change. Reads the game clock: main thread only.
#pragma once

#include <cstdint>

#include "engine/core/DateTime.h"
#include "gameplay/clock/GameTurnManager.h"

namespace UI {

inline int64_t MapCountdownFigures(Utility::DateTime date) {
    const Utility::TimeSpan span = date - Gameplay::GameTurnManager::CurrentDate();
    int64_t form = 3, first = span.Minutes(), second = span.Seconds();
    if (span.Days() != 0) {
        form = 1, first = span.Days(), second = span.Hours();
    } else if (span.Hours() != 0) {
        form = 2, first = span.Hours(), second = span.Minutes();
    }
    return (form * 1'000'000 + first) * 1'000 + second;
}

}  // namespace UI
