/*
 * Turns the clock's static fast-forward event into log lines. The handler stamps the start on two
 * clocks and starts a routine, which waits until the game clock is running and then reports the
 * end and the duration. The stamps are members because the routine reads them after the handler
 * has returned.
 */
#include "ui/debug/TestCanvas.h"

#include <cstdio>

#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "gameplay/clock/GameTurnManager.h"

namespace Utility {

void TestCanvas::Awake() {
    Gameplay::GameTurnManager::OnFastForwardStart.Add(this, &TestCanvas::OnFastForwardStart);
    AddLine(WaitingText);
}

void TestCanvas::OnDestroy() {
    // The event is static and outlives this component, so the handler has to come off here.
    Gameplay::GameTurnManager::OnFastForwardStart.Remove(this, &TestCanvas::OnFastForwardStart);
}

void TestCanvas::AddLine(const std::string& line) {
    totalMessage += " \n " + line;
    if (displayText != nullptr) displayText->SetText(totalMessage);
}

std::string TestCanvas::Seconds(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

void TestCanvas::OnFastForwardStart(int seconds) {
    startSeconds = Engine::Time::RealtimeSinceStartup();
    onFastForwardStartTime = static_cast<float>(startSeconds);
    wallStart = std::chrono::steady_clock::now();
    // Whole-number division drops the remainder: 150 seconds show as 2 minutes.
    AddLine("FastForwarding <color=red>" + std::to_string(seconds / 60) + "</color> minutes");
    AddLine("Starting Fast Forward at: " + Seconds(onFastForwardStartTime));
    StartRoutine(WaitForRunningClock());
}

Engine::Routine TestCanvas::WaitForRunningClock() {
    co_await Engine::WaitUntil{
        [] { return Gameplay::GameTurnManager::GameClockState == Gameplay::GameClockStates::running; }};
    const double now = Engine::Time::RealtimeSinceStartup();
    // Both clocks are read before the first line is added, so the logging itself is not counted.
    const auto wall = std::chrono::steady_clock::now() - wallStart;
    AddLine("Fast forward ended at: " + Seconds(now));
    AddLine("Total time taken in seconds: " + Seconds(now - startSeconds));
    AddLine("Wall clock: " + std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(wall).count()) +
            " ms");
}

}  // namespace Utility
