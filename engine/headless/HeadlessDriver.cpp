/*
 * Drives an Application frame by frame on a clock the caller controls. The Run methods work out
 * frame lengths and go through Frame(double), which wraps the app's frame in the input's
 * BeginFrame and EndFrame. The driver lends its own input to the app, so the app must outlive it.
 */
#include "engine/headless/HeadlessDriver.h"

#include <cmath>

#include "engine/core/Time.h"

namespace Engine {

HeadlessDriver::HeadlessDriver(Application& app, double frameSeconds) : app(app), frameSeconds(frameSeconds) {
    // Replaces a zero or negative length from the constructor with the default.
    SetFrameSeconds(frameSeconds);
    app.SetInput(&input);
}

HeadlessDriver::~HeadlessDriver() {
    // Input installed by someone else in the meantime is left in place.
    if (app.Input() == &input) app.SetInput(nullptr);
}

void HeadlessDriver::SetFrameSeconds(double seconds) {
    frameSeconds = seconds > 0 ? seconds : DefaultFrameSeconds;
}

void HeadlessDriver::Frame() {
    Frame(frameSeconds);
}

void HeadlessDriver::Frame(double seconds) {
    if (app.QuitRequested()) return;
    if (app.IsSuspended()) {
        // Time must still pass here, or RunUntil would loop forever on a suspended app.
        AdvanceRealTime(seconds);
        return;
    }
    input.BeginFrame();
    app.RunFrame(seconds);
    input.EndFrame();
}

void HeadlessDriver::RunFrames(long count) {
    RunFrames(count, frameSeconds);
}

void HeadlessDriver::RunFrames(long count, double seconds) {
    for (long i = 0; i < count && !app.QuitRequested(); ++i) Frame(seconds);
}

void HeadlessDriver::RunFor(double seconds) {
    RunFor(seconds, frameSeconds);
}

void HeadlessDriver::RunFor(double seconds, double frameLength) {
    if (seconds <= 0) return;
    if (frameLength <= 0) frameLength = frameSeconds;
    // Frame ends are start + k·frameLength, computed afresh each frame so no error accumulates.
    const double start = Time::RealtimeSinceStartup();
    const double end = start + seconds;
    // RunFor(1, 0.3) gives ceil(3.33) = 4 frames, ending at 0.3, 0.6, 0.9 and 1. The small
    // subtraction avoids an extra frame when rounding puts the quotient just above a whole number.
    const auto frames = static_cast<long>(std::ceil(seconds / frameLength - 1e-9));
    for (long k = 1; k <= frames && !app.QuitRequested(); ++k) {
        const double target = k == frames ? end : start + static_cast<double>(k) * frameLength;
        const double delta = target - Time::RealtimeSinceStartup();
        if (delta > 0) Frame(delta);
    }
}

bool HeadlessDriver::RunUntil(const std::function<bool()>& done, double maxSeconds) {
    const double end = Time::RealtimeSinceStartup() + maxSeconds;
    while (!app.QuitRequested()) {
        if (done()) return true;
        const double left = end - Time::RealtimeSinceStartup();
        if (left <= 0) return false;
        Frame(left < frameSeconds ? left : frameSeconds);
    }
    // Reached after a quit request, so a condition met by the last frame still counts.
    return done();
}

void HeadlessDriver::AdvanceRealTime(double seconds) {
    Time::AdvanceRealtime(seconds);
}

}  // namespace Engine
