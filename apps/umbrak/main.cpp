// umbrak: the game — in a window by default, offscreen for tests (`--video offscreen`), or
// without screens (`--headless`) for bots and servers.
#include <CLI/CLI.hpp>
#include <csignal>
#include <iostream>

#include "apps/umbrak/HeadlessGame.h"
#include "apps/umbrak/HeadlessStatus.h"
#include "apps/umbrak/WindowGame.h"

namespace {

// Global because a signal handler receives no context; the game polls it through the StopRequested
// pointer, and it outlives both kinds of game.
std::atomic<bool> stopRequested{false};

// The first signal ends the run normally (the queued saves are finished, a few seconds at
// most); a second one ends the process at once.
void OnSignal(int signal) {
    stopRequested.store(true);
    // Only the signal that arrived gets its default action back: after one SIGINT, another SIGINT
    // kills the process, while a first SIGTERM would still come through this handler.
    std::signal(signal, SIG_DFL);
}

}  // namespace

// Checks all input before any game is built: flags, then backend, video mode, size and script,
// each failure returning BadInput with its cause on stderr. Only then are the signal handlers
// installed and either the headless or the window game run.
int main(int argc, char** argv) {
    using UmbrakGame::ExitCode;
    CLI::App app{"umbrak: the idle strategy game"};
    app.footer(std::string("\n") + UmbrakGame::HeadlessStatus::LineLegend +
               "\n\nExit codes: 0 played to the end (or stopped by a signal); 1 nothing could run (data directory, "
               "device id, backend unreachable, game data not loaded, no display for a window; the cause on "
               "stderr); 2 bad flags or script; 3 another device holds the session, or a script's screen step "
               "found nothing to act on; 4 maintenance; 5 update required.");
    UmbrakGame::HeadlessGameOptions options;
    bool headless = false;
    // Negative means the flag was not given. The range check below rejects negative input, so 0
    // remains a valid run length.
    double runFor = -1;
    std::string script;
    app.add_option("--backend", options.Services.Backend, "'embedded' (SQLite under the data dir) or the backend URL")
        ->capture_default_str();
    app.add_option("--title-id", options.Services.TitleId, "the backend title")->capture_default_str();
    app.add_option("--data-dir", options.Services.DataDir, "settings, log, backups and the embedded backend")
        ->capture_default_str();
    app.add_option("--device-id", options.Services.DeviceId, "log in as this device (default: this machine's id)");
    app.add_flag("--headless", headless, "run the main scene without a window or screens");
    std::string video = "window";
    std::string size;
    app.add_option("--video", video,
                   "'window', or 'offscreen' (everything drawn, no display needed; with --run-for on virtual time)")
        ->capture_default_str();
    app.add_option("--size", size, "the window in pixels, WxH (default 540x960)");
    app.add_option("--turn-seconds", options.TurnSeconds, "length of a turn in seconds")
        ->check(CLI::Range(1, 86400))
        ->capture_default_str();
    app.add_option("--run-for", runFor,
                   "seconds of game time to play (virtual time; default: until stopped, in real time)")
        ->check(CLI::Range(0.0, 1e9));
    app.add_option("--script", script, "JSON array of timed player actions");
    bool cheats = false;
    app.add_flag("--cheats", cheats,
                 "testers: the start-up log and the test console (five quick taps on the bottom-left corner open it)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e);
        // CLI11 reports help as a ParseError with code 0, which must stay a success; its other
        // codes are its own and are folded into BadInput to keep the documented exit codes.
        return code == 0 ? 0 : static_cast<int>(ExitCode::BadInput);
    }
    if (options.Services.Backend != "embedded" && options.Services.Backend.rfind("http://", 0) != 0 &&
        options.Services.Backend.rfind("https://", 0) != 0) {
        std::cerr << "umbrak: --backend: expected 'embedded' or an http(s):// URL, got '" << options.Services.Backend
                  << "'\n";
        return static_cast<int>(ExitCode::BadInput);
    }
    UmbrakGame::WindowGameOptions windowOptions;
    if (!Engine::SdlDriverSettings::ParseVideo(video, windowOptions.Video.VideoMode)) {
        std::cerr << "umbrak: --video: expected 'window' or 'offscreen', got '" << video << "'\n";
        return static_cast<int>(ExitCode::BadInput);
    }
    // An empty size skips parsing and leaves the pixel dimensions at the defaults of the driver
    // settings.
    if (!size.empty() &&
        !Engine::SdlDriverSettings::ParseSize(size, windowOptions.Video.PixelWidth, windowOptions.Video.PixelHeight)) {
        std::cerr << "umbrak: --size: expected WIDTHxHEIGHT in pixels such as 1080x1920, got '" << size << "'\n";
        return static_cast<int>(ExitCode::BadInput);
    }
    if (!script.empty()) {
        auto loaded = UmbrakGame::GameScript::Load(script);
        // Load returns either an error or a script; the error is handled first, so the std::get
        // below can't throw.
        if (auto* error = std::get_if<UmbrakGame::ScriptError>(&loaded)) {
            std::cerr << "umbrak: " << error->Message << '\n';
            return static_cast<int>(ExitCode::BadInput);
        }
        options.Script = std::get<UmbrakGame::GameScript>(std::move(loaded));
    }
    if (runFor >= 0) {
        options.RunFor = runFor;
    } else {
        // Without a run length the game follows the clock. This matters for the headless game;
        // WindowGame sets the pacing again from its video mode.
        options.PaceRealTime = true;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    options.StopRequested = &stopRequested;
    if (headless) {
        // UI steps need widgets to act on, so a script containing them is refused up front, naming
        // the first such step, instead of failing midway. Timed player actions are still accepted.
        if (options.Script && !options.Script->UiSteps.empty()) {
            std::cerr << "umbrak: " << script << ": " << options.Script->UiSteps.front().Describe()
                      << " acts on the screens; run without --headless (--video offscreen needs no display)\n";
            return static_cast<int>(ExitCode::BadInput);
        }
        UmbrakGame::HeadlessGame game(std::move(options));
        return static_cast<int>(game.Run());
    }
    // The content directory and the steps must be read before options is moved into
    // windowOptions.Game below; afterwards its strings and script can no longer be relied on.
    windowOptions.Video.ContentDir = options.Services.ContentDir.empty() ? UmbrakGame::GameServices::DefaultContentDir()
                                                                         : options.Services.ContentDir;
    // Copied, not moved, so the script that travels on with the game options stays whole.
    if (options.Script) windowOptions.Steps = options.Script->UiSteps;
    windowOptions.Game = std::move(options);
    windowOptions.Cheats = cheats;
    UmbrakGame::WindowGame game(std::move(windowOptions));
    return static_cast<int>(game.Run());
}
