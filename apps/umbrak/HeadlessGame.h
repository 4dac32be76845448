// HeadlessGame: the whole game without a window — the process-level services, the app with its
// main scene, and a frame loop on the headless driver's virtual time.
//
// Virtual time stands still while a backend call is under way (frames of no length drain the
// answers as they come), and otherwise moves in frames of at most FrameSeconds that end exactly
// on every turn boundary and every scripted action's time. So a minute of 1-second turns takes
// as long as its backend calls do, and every live turn still sees the date of its boundary.
// With PaceRealTime the loop also waits for the wall clock, so the game plays in real time.
//
// One per process at a time (the clock's state is class-level); main thread.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "apps/umbrak/GameOutcome.h"
#include "apps/umbrak/GameScript.h"
#include "apps/umbrak/GameServices.h"
#include "apps/umbrak/IGameDriver.h"
#include "apps/umbrak/MainScene.h"
#include "apps/umbrak/MainSceneParts.h"
#include "engine/core/Application.h"

namespace UmbrakGame {

struct HeadlessGameOptions {
    GameServiceOptions Services;
    int TurnSeconds = 60;
    // Seconds of game time to play; none: until the game quits or StopRequested is set.
    std::optional<double> RunFor;
    std::optional<GameScript> Script;
    double FrameSeconds = 0.25;
    bool PaceRealTime = false;
    // Set from a signal handler to end the run after the current frame.
    const std::atomic<bool>* StopRequested = nullptr;
    // Frames of no length while a backend call is under way, so virtual time waits for it. A
    // window pacing real time keeps its frames (the screen must go on moving).
    bool HoldTimeForBackend = true;

    // With screens: the driver that draws them (default: the headless driver), what the
    // screens add to the main scene, and the scenes registered before it (the boot scene) and
    // after it (the UI scene).
    std::function<std::unique_ptr<IGameDriver>(Engine::Application&)> MakeDriver;
    std::function<void(Engine::Scene&, MainSceneParts&)> AddScreens;
    std::function<void(Engine::Application&)> RegisterMoreScenes;
    // Scenes registered before the main scene (a boot scene that loads it as the next one).
    std::function<void(Engine::Application&)> RegisterFirstScenes;
};

class HeadlessGame {
public:
    explicit HeadlessGame(HeadlessGameOptions options);
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // Loads the main scene (the login starts in the first frame); nothing when the start-up
    // failed (GameServices::StartupFailed).
    void Start();
    // Frames for `seconds` of game time, or until the app quits. Returns false once it quit (or
    // the start-up failed).
    bool RunFor(double seconds);
    // Frames until `done()` holds after a frame, for at most `maxSeconds` of game time.
    bool RunUntil(const std::function<bool()>& done, double maxSeconds);
    // Until live turns run (login, the three reads, the build and the catch-up), at most
    // `maxSeconds` of game time. False when the game stopped or the time ran out first.
    bool RunUntilLive(double maxSeconds = 600);
    // Finishes the queued backend requests, prints the summary, and the reason when the game
    // stopped itself or never loaded; the exit code (GameExit).
    ExitCode Finish();
    // Start, play (RunFor or until quit), Finish.
    ExitCode Run();

    bool Quit() const { return app->QuitRequested(); }
    Engine::Application& App() { return *app; }
    IGameDriver& Driver() { return *driver; }
    GameServices& Services() { return *services; }
    MainSceneParts& Parts() { return parts; }
    // Seconds of game time since the app started.
    double Elapsed() const;
    // One frame: of no length while the backend works, else up to the next due moment within
    // `limit` seconds. The loops above call it; so does a frame loop the host drives (the
    // browser's animation frames).
    void Step(double limit);

private:

    HeadlessGameOptions options;
    MainSceneParts parts;
    std::unique_ptr<Engine::Application> app;
    std::unique_ptr<GameServices> services;
    std::unique_ptr<IGameDriver> driver;
    bool started = false;
    // The wall-clock moment of game time zero, for PaceRealTime.
    std::optional<std::chrono::steady_clock::time_point> wallStart;
};

}  // namespace UmbrakGame
