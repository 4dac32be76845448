// Time: the engine's clocks, as the frame driver sets them.
//
// RealtimeSinceStartup is monotonic and keeps counting while the app is suspended (the game
// clock adds it to server time, so changing the device's wall clock has no effect). GameTime is
// scaled by TimeScale and stops while suspended. DeltaTime is the scaled length of the current
// frame. Only a driver (SDL, headless) advances them, once per frame, on the main thread.
#pragma once

namespace Engine {

class Time {
public:
    static double RealtimeSinceStartup() { return realtimeSinceStartup; }
    static double GameTime() { return gameTime; }
    static float DeltaTime() { return deltaTime; }
    static float UnscaledDeltaTime() { return unscaledDeltaTime; }
    static float TimeScale() { return timeScale; }
    static void SetTimeScale(float scale) { timeScale = scale < 0 ? 0 : scale; }
    static long FrameCount() { return frameCount; }

    // Driver side. `realDelta` seconds of real time passed; `running` is false while suspended
    // (real time still advances, game time does not).
    static void AdvanceFrame(double realDelta, bool running = true);
    // Real time passes with no frame (the app is suspended, or a driver skips ahead): only
    // RealtimeSinceStartup moves.
    static void AdvanceRealtime(double realSeconds);
    // Back to the state of a freshly started process (tests and app restarts).
    static void Reset();

private:
    static inline double realtimeSinceStartup = 0;
    static inline double gameTime = 0;
    static inline float deltaTime = 0;
    static inline float unscaledDeltaTime = 0;
    static inline float timeScale = 1;
    static inline long frameCount = 0;
};

}  // namespace Engine
