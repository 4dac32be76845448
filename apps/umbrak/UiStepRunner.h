// UiStepRunner: plays a script's UI steps on the screens, one after another, as a finger would.
//
// The frame loop calls BeforeFrame before each frame's input is taken (what it injects arrives
// in that frame) and AfterFrame once the frame is presented (screenshots read it back). A step
// that acts (tap, key, type, pinch, a drag's moves) takes at least one frame, so what it did is
// seen by the next step; a dump is written at once from the last layout. A tap waits up to
// TapWaitSeconds for its widget (a screen is still sliding in), waitFor up to its seconds; a
// widget that does not show by then fails the run with the step named (Failure()). Times are the
// engine's real seconds since start, which are virtual in an offscreen run with a run length.
// Main thread only; needs the Application's display while steps remain.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "apps/umbrak/UiSteps.h"

namespace Engine {
class ILogger;
}

namespace UmbrakGame {

class UiStepRunner {
public:
    static constexpr double TapWaitSeconds = 3.0;
    // The finger scripted drags use (the mouse is pointer 0).
    static constexpr int DragFinger = 1;

    struct Hooks {
        // Presses a key for one frame.
        std::function<void(Engine::KeyCode)> PressKey;
        // Writes the presented frame as a PNG; false with the reason.
        std::function<bool(const std::string& path, std::string* error)> Screenshot;
    };

    UiStepRunner(std::vector<UiStep> steps, Hooks hooks, Engine::ILogger* log = nullptr);

    void BeforeFrame();
    void AfterFrame();

    bool Done() const { return next >= steps.size() || failed; }
    bool Failed() const { return failed; }
    // "step 4 (tap name=ButtonStore): no visible, interactable widget matches after 3 s".
    const std::string& Failure() const { return failure; }
    std::size_t StepsDone() const { return next; }

private:
    // Runs the current step; true when it finished (the next may start in the same frame).
    bool RunCurrent(double now, bool& frameTaken);
    void Finish(double now);
    void Fail(const std::string& why);

    std::vector<UiStep> steps;
    Hooks hooks;
    Engine::ILogger* log;
    std::size_t next = 0;
    double stepStart = -1;
    bool dragDown = false;
    bool screenshotPending = false;
    bool failed = false;
    std::string failure;
};

}  // namespace UmbrakGame
