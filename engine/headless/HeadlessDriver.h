// HeadlessDriver: runs an Application's frames on virtual time, with no window.
//
// Every frame advances real and game time by exactly the frame length asked for, so a test can
// play a day in milliseconds with large steps (RunFor(86400, 1.0) is 86,400 frames) and still
// know to the millisecond when each frame happened. While the app is suspended no frame runs:
// RunFor and RunFrames then only let real time pass, as on a phone. Stops early once the app
// asks to quit. Main thread only.
#pragma once

#include <functional>

#include "engine/core/Application.h"
#include "engine/headless/HeadlessInput.h"

namespace Engine {

class HeadlessDriver {
public:
    static constexpr double DefaultFrameSeconds = 1.0 / 30.0;

    explicit HeadlessDriver(Application& app, double frameSeconds = DefaultFrameSeconds);
    ~HeadlessDriver();
    HeadlessDriver(const HeadlessDriver&) = delete;
    HeadlessDriver& operator=(const HeadlessDriver&) = delete;

    Application& App() { return app; }
    HeadlessInput& Input() { return input; }
    double FrameSeconds() const { return frameSeconds; }
    void SetFrameSeconds(double seconds);

    // One frame of `seconds` (the default frame length when omitted).
    void Frame();
    void Frame(double seconds);
    void RunFrames(long count);
    void RunFrames(long count, double seconds);
    // Frames of the given length until `seconds` have passed; the last one is shortened so the
    // total is exact.
    void RunFor(double seconds);
    void RunFor(double seconds, double frameLength);
    // Frames until `done()` holds after a frame, at most `maxSeconds`. Returns whether it held.
    bool RunUntil(const std::function<bool()>& done, double maxSeconds);

    void Suspend() { app.Suspend(); }
    void Resume() { app.Resume(); }
    // Real time passes with no frame (while suspended, or to jump ahead between frames).
    void AdvanceRealTime(double seconds);

private:
    Application& app;
    HeadlessInput input;
    double frameSeconds;
};

}  // namespace Engine
