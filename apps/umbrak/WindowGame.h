// WindowGame: the game with its screens — the SDL driver (a window, or offscreen with no
// display), the audio manager, the main scene with the map, loading screen and popups, the UI
// scene, and a script's UI steps played as a finger would.
//
// Time: in a window frames follow real time at the target rate, also while the backend
// works; offscreen with a run length they are virtual (frames of 1/30 s back to back, waiting
// for the backend as the headless game does), so a minute of play renders in seconds. A script
// with UI steps ends the run after its last step (or at the run length, if that comes first);
// a step that fails ends it with ExitCode::ScriptStepFailed, naming the step on stderr.
// One per process (SDL and the clock are process-wide); main thread.
#pragma once

#include <vector>

#include "apps/umbrak/GameOutcome.h"
#include "apps/umbrak/HeadlessGame.h"
#include "apps/umbrak/UiSteps.h"
#include "engine/sdl/SdlDriverSettings.h"

namespace UmbrakGame {

struct WindowGameOptions {
    HeadlessGameOptions Game;
    Engine::SdlDriverSettings Video;
    std::vector<UiStep> Steps;
    // The game quits once the last UI step is done (a page in the browser plays on instead).
    bool QuitAfterSteps = true;
    // The test console and the start-up log (off in what players get).
    bool Cheats = false;
};

class WindowGame {
public:
    explicit WindowGame(WindowGameOptions options);
    ~WindowGame();
    WindowGame(const WindowGame&) = delete;
    WindowGame& operator=(const WindowGame&) = delete;

    // Opens the window (false with *error when there is no display), then plays until the game
    // quits, the run length is over, or the UI steps are done; the exit code.
    ExitCode Run();

    // For tests: open, then drive the frames yourself.
    bool Open(std::string* error);
    HeadlessGame& Game() { return *game; }
    bool StepsDone() const;
    bool StepFailed() const;
    const std::string& StepFailure() const;

private:
    struct Screens;

    WindowGameOptions options;
    std::unique_ptr<Screens> screens;
    std::unique_ptr<HeadlessGame> game;
};

}  // namespace UmbrakGame
