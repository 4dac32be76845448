/*
 * Owns one game from construction to exit code and decides how long each frame is. Start boots the
 * first scene unless the start-up failed; RunFor, RunUntil and Run then call Step until their own
 * end condition holds or the app quits. Step picks the frame length from the backend's state, the
 * turn clock and the script, and hands it to the driver, which may be the headless one here or one
 * supplied through the options. The turn clock is static state, so it is reset both when a game is
 * made and when it goes.
 */
#include "apps/umbrak/HeadlessGame.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <thread>

#include "apps/umbrak/GameExit.h"
#include "apps/umbrak/HeadlessStatus.h"
#include "apps/umbrak/ScriptRunner.h"
#include "data/registries/PlayerObjects.h"
#include "engine/core/Time.h"
#include "engine/headless/HeadlessDriver.h"
#include "gameplay/clock/GameTurnManager.h"

namespace UmbrakGame {

namespace {

using Gameplay::GameClockStates;
using Gameplay::GameTurnManager;

// A new game is a new process start: no class-level subscriber or clock state left over.
void ResetClassLevelState() {
    GameTurnManager::ClearEvents();
    GameTurnManager::GameClockState = GameClockStates::stopped;
    GameTurnManager::TurnDuration = GameTurnManager::DefaultTurnDuration;
    InGameData::PlayerObjects::SessionScore = 0;
}

// Puts the engine's headless driver behind IGameDriver, so that Step need not know whether
// MakeDriver supplied another one.
class HeadlessGameDriver final : public IGameDriver {
public:
    HeadlessGameDriver(Engine::Application& app, double frameSeconds) : driver(app, frameSeconds) {}
    void Frame(double seconds) override { driver.Frame(seconds); }
    void Suspend() override { driver.Suspend(); }
    void Resume() override { driver.Resume(); }
    void AdvanceRealTime(double seconds) override { driver.AdvanceRealTime(seconds); }

private:
    Engine::HeadlessDriver driver;
};

}  // namespace

HeadlessGame::HeadlessGame(HeadlessGameOptions gameOptions) : options(std::move(gameOptions)) {
    ResetClassLevelState();
    app = std::make_unique<Engine::Application>();
    // Needs the app first, since the client and the platform services are given its main-thread
    // queue.
    services = std::make_unique<GameServices>(*app, options.Services);
    driver = options.MakeDriver ? options.MakeDriver(*app)
                                : std::make_unique<HeadlessGameDriver>(*app, options.FrameSeconds);
    MainSceneConfig config;
    config.TurnSeconds = options.TurnSeconds;
    // Points into the member options, not the constructor's parameter, so the address stays good
    // for as long as the game lives.
    config.Script = options.Script ? &*options.Script : nullptr;
    config.AddScreens = options.AddScreens;
    // Order counts: Start boots scene 0, so a scene registered here comes up in place of the main
    // scene.
    if (options.RegisterFirstScenes) options.RegisterFirstScenes(*app);
    MainScene::Register(*app, *services, config, parts);
    if (options.RegisterMoreScenes) options.RegisterMoreScenes(*app);
}

HeadlessGame::~HeadlessGame() {
    // Scenes first (their components point at the services), then the client's worker (what is
    // left of the exit budget for the requests still queued), the other services, and last the
    // app with its main-thread queue: answers still queued are dropped unrun. The driver goes
    // after the scenes, which may still reach its display or sound device as they end.
    app->Scenes().UnloadEverything();
    parts = MainSceneParts{};
    driver.reset();
    services->Shutdown();
    services.reset();
    app.reset();
    ResetClassLevelState();
}

void HeadlessGame::Start() {
    // RunFor, RunUntil and Run all call Start, and a caller may have done so already; the flag
    // keeps the scene from booting twice.
    if (started) return;
    started = true;
    if (!services->StartupFailed()) app->Boot(0);
}

double HeadlessGame::Elapsed() const {
    return Engine::Time::RealtimeSinceStartup();
}

void HeadlessGame::Step(double limit) {
    if (options.HoldTimeForBackend && services->Backend().InFlight() > 0) {
        // Game time waits for the answer; a short sleep keeps the wait from spinning.
        if (app->MainThread().Pending() == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
        driver->Frame(0);
        return;
    }
    // The shortest distance wins: with frames of 0.25 s, a turn due in 0.1 s and an action due in
    // 0.04 s, the step is 0.04 s.
    double step = std::min(options.FrameSeconds, limit);
    if (GameTurnManager::GameClockState == GameClockStates::running) {
        const double untilTurn = GameTurnManager::SecondsUntilNextTurn();
        // A turn due right now gives no positive distance and is left out; taking it would make a
        // frame of no length and time would not move on.
        if (untilTurn > 0) step = std::min(step, untilTurn);
    }
    if (parts.Script != nullptr) {
        // An overdue action has a negative distance, which is raised to zero: the frame then runs
        // without moving time.
        if (const auto due = parts.Script->SecondsUntilNextAction()) step = std::min(step, std::max(*due, 0.0));
    }
    if (options.PaceRealTime) {
        // Set at the first paced frame and dated back by the game time already played. If that is
        // 2 s, a step of 0.25 s sleeps until start plus 2.25 s, which is 0.25 s from now.
        if (!wallStart)
            wallStart =
                std::chrono::steady_clock::now() - std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                       std::chrono::duration<double>(Elapsed()));
        // Sleeping until a fixed moment, not for a duration, keeps small delays from adding up:
        // after a slow frame the moment may have passed and the sleep returns at once.
        std::this_thread::sleep_until(*wallStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                       std::chrono::duration<double>(Elapsed() + step)));
    }
    driver->Frame(step);
}

bool HeadlessGame::RunFor(double seconds) {
    Start();
    if (services->StartupFailed()) return false;
    const double end = Elapsed() + seconds;
    while (!app->QuitRequested()) {
        // A stop request is not a quit, so the result is true, as when the time is up.
        if (options.StopRequested != nullptr && options.StopRequested->load()) return true;
        const double left = end - Elapsed();
        if (left <= 0) return true;
        Step(left);
    }
    return false;
}

bool HeadlessGame::RunUntil(const std::function<bool()>& done, double maxSeconds) {
    Start();
    if (services->StartupFailed()) return false;
    const double end = Elapsed() + maxSeconds;
    while (!app->QuitRequested()) {
        // Asked before the time check, so a condition met by the very last frame still counts; if
        // it holds at the outset, no frame runs.
        if (done()) return true;
        const double left = end - Elapsed();
        if (left <= 0) return false;
        Step(left);
    }
    // The frame that made the app quit may also have met the condition.
    return done();
}

bool HeadlessGame::RunUntilLive(double maxSeconds) {
    return RunUntil([] { return GameTurnManager::GameClockState == GameClockStates::running; }, maxSeconds);
}

ExitCode HeadlessGame::Finish() {
    return GameExit::Finish(*services, parts);
}

ExitCode HeadlessGame::Run() {
    Start();
    if (options.RunFor) {
        RunFor(*options.RunFor);
    } else {
        // After a failed start-up no scene exists that could ask to quit, so without the first
        // check this loop would go on until a stop request.
        while (!services->StartupFailed() && !app->QuitRequested() &&
               !(options.StopRequested != nullptr && options.StopRequested->load()))
            Step(options.FrameSeconds);
    }
    // Reached after a failed start-up as well, so its reason still becomes the exit code.
    return Finish();
}

}  // namespace UmbrakGame
