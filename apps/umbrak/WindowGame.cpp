/*
 * Builds a headless game around an SDL driver by filling in its callbacks, then plays scripted UI
 * steps around each frame. The constructor hands over callbacks that make the driver, the audio
 * manager and the scenes; they share one Screens object, which also records why opening failed.
 * Open reports that failure or attaches the step runner to the driver's frame hooks, and Run calls
 * Open, plays the game and lets a failed step decide the exit code. The driver belongs to the
 * game, so whatever uses its device must go before the game does.
 */
#include "apps/umbrak/WindowGame.h"

#include <iostream>

#include "apps/umbrak/UiStepRunner.h"
#include "audio/AudioManager.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/sdl/SdlDriver.h"
#include "platform/sdl/SdlNativeDialogs.h"
#include "ui/mapscreen/MapScreen.h"
#include "ui/screens/BootScene.h"
#include "ui/screens/UIMessageManager.h"
#include "ui/screens/UIScene.h"

namespace UmbrakGame {

namespace {

// The game's frames on the SDL driver; the UI steps run around each frame.
class SdlGameDriver final : public IGameDriver {
public:
    SdlGameDriver(Engine::Application& app, const Engine::SdlDriverSettings& settings) : driver(app, settings) {}

    Engine::SdlDriver& Sdl() { return driver; }
    void Frame(double seconds) override { driver.Frame(seconds); }
    void Suspend() override { driver.App().Suspend(); }
    void Resume() override { driver.App().Resume(); }
    void AdvanceRealTime(double seconds) override { Engine::Time::AdvanceRealtime(seconds); }

private:
    Engine::SdlDriver driver;
};

}  // namespace

// What the window adds to the game, made when the game's app exists.
struct WindowGame::Screens {
    // Not owned: the game holds the driver, so this pointer is good only while the game lives.
    SdlGameDriver* driver = nullptr;
    std::unique_ptr<Audio::AudioManager> audio;
    // Null until Open succeeds, which is also how Open and the step queries tell whether the
    // runner exists.
    std::unique_ptr<UiStepRunner> steps;
    // Why the window could not open; empty once it is open.
    std::string openError;
};

WindowGame::WindowGame(WindowGameOptions gameOptions)
    : options(std::move(gameOptions)), screens(std::make_unique<Screens>()) {
    HeadlessGameOptions game = options.Game;
    game.FrameSeconds = options.Video.FrameSeconds;
    // Virtual time needs both conditions: offscreen with a 60 s run length is virtual, while
    // offscreen without one, or a window with one, is paced in real time. The two assignments
    // below replace whatever the caller had set.
    const bool virtualTime = options.Video.Offscreen() && game.RunFor.has_value();
    game.PaceRealTime = !virtualTime;
    game.HoldTimeForBackend = virtualTime;
    // The callbacks capture this plain pointer and copies of the settings, because the local names
    // are gone when the game calls them later.
    Screens* made = screens.get();
    const auto video = options.Video;
    // The window opens with the driver, before the scenes are registered, so the audio manager
    // the screens are built with plays on the real device.
    game.MakeDriver = [made, video](Engine::Application& app) {
        // The driver is returned even when opening fails, so the game can still be constructed;
        // audio then stays null and openError is never empty, which is what Open checks.
        auto driver = std::make_unique<SdlGameDriver>(app, video);
        made->driver = driver.get();
        if (driver->Sdl().Open(&made->openError)) {
            made->openError.clear();
            made->audio = std::make_unique<Audio::AudioManager>(app.AudioDevice(), app.Settings());
        } else if (made->openError.empty()) {
            made->openError = "the window could not be opened";
        }
        return driver;
    };
    const bool cheats = options.Cheats;
    game.AddScreens = [made, video, cheats](Engine::Scene& scene, MainSceneParts& parts) {
        UI::ScreensOptions screensOptions;
        screensOptions.audio = made->audio.get();
        screensOptions.cheats = cheats;
        const auto objects = UI::AddMainSceneObjects(scene, screensOptions);
        UI::AddMapScreenObjects(scene, objects, video.ContentDir);
        parts.ScreenMessages = objects.messages;
    };
    game.RegisterFirstScenes = [](Engine::Application& app) { UI::RegisterBootScene(app); };
    game.RegisterMoreScenes = [made](Engine::Application& app) {
        UI::ScreensOptions screensOptions;
        screensOptions.audio = made->audio.get();
        UI::RegisterUIScene(app, screensOptions);
    };
    // The member needs this-> because the local options object has the same name.
    this->game = std::make_unique<HeadlessGame>(std::move(game));
    // Dialogs need the opened driver and the game's services, so they can be installed only after
    // the game is constructed.
    if (screens->openError.empty()) {
        auto& services = this->game->Services();
        services.UseDialogs(std::make_unique<Platform::SdlNativeDialogs>(
            screens->driver->Sdl(), services.Log(), services.Settings(), this->game->App().MainThread()));
    }
}

WindowGame::~WindowGame() {
    // The scenes' sound emitters reach the audio manager, which plays on the driver's device:
    // scenes first, then the manager, then the game with its driver.
    game->App().Scenes().UnloadEverything();
    // These resets are explicit because members die in reverse order of declaration, which would
    // destroy the game and its device before the audio manager that still uses it.
    screens->steps.reset();
    screens->audio.reset();
    game.reset();
}

bool WindowGame::Open(std::string* error) {
    if (!screens->openError.empty()) {
        if (error != nullptr) *error = screens->openError;
        return false;
    }
    // A second call keeps the existing runner, so Run after a test's own Open doesn't start the
    // steps again.
    if (screens->steps) return true;
    auto& sdl = screens->driver->Sdl();
    UiStepRunner::Hooks hooks;
    hooks.PressKey = [&sdl](Engine::KeyCode key) { sdl.Keyboard().Press(key); };
    hooks.Screenshot = [&sdl](const std::string& path, std::string* why) {
        return sdl.Display().SaveScreenshot(path, why);
    };
    screens->steps = std::make_unique<UiStepRunner>(options.Steps, hooks, &game->Services().Log());
    sdl.SetBeforeFrame([this] { screens->steps->BeforeFrame(); });
    sdl.SetAfterFrame([this] {
        screens->steps->AfterFrame();
        // A script without UI steps must not end the run from here, hence the check for an empty
        // list.
        if (options.QuitAfterSteps && !options.Steps.empty() && screens->steps->Done()) game->App().Quit();
    });
    return true;
}

bool WindowGame::StepsDone() const {
    return screens->steps && screens->steps->Done();
}

bool WindowGame::StepFailed() const {
    return screens->steps && screens->steps->Failed();
}

const std::string& WindowGame::StepFailure() const {
    // Static, so the returned reference stays valid when there is no runner yet.
    static const std::string none;
    return screens->steps ? screens->steps->Failure() : none;
}

ExitCode WindowGame::Run() {
    std::string error;
    if (!Open(&error)) {
        std::cerr << "umbrak: " << error << '\n';
        return ExitCode::Failure;
    }
    const ExitCode code = game->Run();
    // A failed step takes precedence over the game's own exit code.
    if (StepFailed()) {
        std::cerr << "umbrak: script " << StepFailure() << '\n';
        return ExitCode::ScriptStepFailed;
    }
    return code;
}

}  // namespace UmbrakGame
