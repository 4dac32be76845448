/*
 * Moves the static clocks forward, either by one frame or by real time alone.
 */
#include "engine/core/Time.h"

namespace Engine {

void Time::AdvanceFrame(double realDelta, bool running) {
    // Clamping keeps realtimeSinceStartup from running backwards.
    if (realDelta < 0) realDelta = 0;
    realtimeSinceStartup += realDelta;
    unscaledDeltaTime = running ? static_cast<float>(realDelta) : 0.0f;
    // A realDelta of 0.02 at timeScale 0.5 adds about 0.01 to gameTime; when not running it adds
    // 0, yet frameCount still goes up.
    deltaTime = unscaledDeltaTime * timeScale;
    gameTime += deltaTime;
    ++frameCount;
}

void Time::AdvanceRealtime(double realSeconds) {
    if (realSeconds > 0) realtimeSinceStartup += realSeconds;
}

void Time::Reset() {
    realtimeSinceStartup = 0;
    gameTime = 0;
    deltaTime = 0;
    unscaledDeltaTime = 0;
    timeScale = 1;
    frameCount = 0;
}

}  // namespace Engine
