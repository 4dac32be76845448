// umbrak in the browser: the game with its screens on a canvas, its frames driven by the
// browser's animation frames, the backend the server the page came from.
//
// The page (web/shell/index.html) mounts the browser's storage (IndexedDB) at /data before main
// runs, and passes the arguments: --backend URL (the page's origin), optionally --device-id ID,
// --script PATH (UI steps the page wrote from its address) and --size WxH (the canvas in CSS
// pixels). The files under /content are the art, sounds and fonts packed with the build.
// Everything here runs on the browser's main thread.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

#include "apps/umbrak/GameScript.h"
#include "apps/umbrak/GameServices.h"
#include "apps/umbrak/WindowGame.h"
#include "engine/core/Application.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/ui/WidgetQuery.h"
#include "web/WebNativeDialogs.h"

#include <fstream>

namespace {

using Clock = std::chrono::steady_clock;

struct WebGame {
    std::unique_ptr<UmbrakGame::WindowGame> game;
    // Owned by the game's services, which keep every dialog implementation they were given.
    UmbrakWeb::WebNativeDialogs* dialogs = nullptr;
    double frameSeconds = Engine::SdlDriverSettings::DefaultFrameSeconds;
    // The wall-clock moment of game time zero (moved when the page was hidden).
    Clock::time_point origin;
    bool started = false;
    bool hidden = false;
    Clock::time_point hiddenSince;
    long frames = 0;
    double frameMillisecondsTotal = 0;
};

WebGame* web = nullptr;

double Since(Clock::time_point from) {
    return std::chrono::duration<double>(Clock::now() - from).count();
}

// One animation frame: game time catches up with the wall clock in frames of at most
// frameSeconds (each a full frame of the game, so turns still end on their boundaries); a page
// that stalled for long (a debugger, a slow device) skips the lost time instead of replaying it.
// Each game frame is also drawn, so a frame's remainder (the few milliseconds the drawing itself
// took) waits for the next animation frame instead of costing another whole frame now; only a
// page a whole frame behind steps more than once.
void Tick() {
    auto& game = web->game->Game();
    if (web->hidden) return;
    const auto start = Clock::now();
    if (!web->started) {
        // The game paces its frames against a wall clock of its own, started by its first step:
        // a first step of no length starts it, and this clock starts just after, so the game
        // never finds itself ahead of the page and never sleeps on the browser's thread.
        web->started = true;
        game.Step(0);
        web->origin = Clock::now() - std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(game.Elapsed()));
    }
    double behind = Since(web->origin) - game.Elapsed();
    if (behind > 1.0) {
        game.Driver().AdvanceRealTime(behind - web->frameSeconds);
        behind = web->frameSeconds;
    }
    for (int i = 0; i < 4 && behind > (i == 0 ? 0.0005 : web->frameSeconds) && !game.Quit(); ++i) {
        game.Step(std::min(behind, web->frameSeconds));
        behind = Since(web->origin) - game.Elapsed();
    }
    const double ms = Since(start) * 1000.0;
    ++web->frames;
    web->frameMillisecondsTotal += ms;
    // The page shows the loading bar until the first frame, and a test reads the frame times.
    EM_ASM({ if (Module.umbrakFrame) Module.umbrakFrame($0, $1); }, web->frames, ms);
    if (game.Quit()) {
        emscripten_cancel_main_loop();
        EM_ASM({ if (Module.umbrakQuit) Module.umbrakQuit(); });
    }
}

bool ReadOption(int& i, int argc, char** argv, std::string_view name, std::string& value) {
    if (argv[i] != name || i + 1 >= argc) return false;
    value = argv[++i];
    return true;
}

}  // namespace

extern "C" {

// The page became hidden (0) or visible again (1): the game suspends as a phone app in the
// background does, and the time it was away passes as real time when it comes back.
EMSCRIPTEN_KEEPALIVE void umbrak_web_visibility(int visible) {
    if (web == nullptr || !web->game) return;
    auto& driver = web->game->Game().Driver();
    if (!visible && !web->hidden) {
        web->hidden = true;
        web->hiddenSince = Clock::now();
        driver.Suspend();
    } else if (visible && web->hidden) {
        web->hidden = false;
        driver.AdvanceRealTime(Since(web->hiddenSince));
        driver.Resume();
    }
}

// Writes the widgets of the last layout to `path` as the script's dump step does, so a test
// can find where to tap on whatever screen shows now.
EMSCRIPTEN_KEEPALIVE int umbrak_web_dump(const char* path) {
    std::ofstream out(path);
    out << Engine::UI::WidgetQuery::Dump().dump(2) << '\n';
    return out.good() ? 1 : 0;
}

// The player pressed button `button` (0, 1, …) of the page's dialog `id`; 0 when no such dialog
// is open.
EMSCRIPTEN_KEEPALIVE int umbrak_web_dialog_answer(int id, int button) {
    if (web == nullptr || web->dialogs == nullptr) return 0;
    return web->dialogs->Answer(id, button) ? 1 : 0;
}

// The page finished writing /data to the browser's storage (a test waits for it).
EMSCRIPTEN_KEEPALIVE void umbrak_web_synced() {}

}  // extern "C"

int main(int argc, char** argv) {
    UmbrakGame::WindowGameOptions options;
    auto& services = options.Game.Services;
    services.DataDir = "/data";
    services.Backend.clear();
    options.Video.ContentDir = "/content";
    // The page's visibility suspends the game; a canvas that loses focus does not.
    options.Video.SuspendOnFocusLoss = false;
    options.QuitAfterSteps = false;
    std::string script;
    for (int i = 1; i < argc; ++i) {
        std::string size;
        if (ReadOption(i, argc, argv, "--backend", services.Backend) ||
            ReadOption(i, argc, argv, "--device-id", services.DeviceId) ||
            ReadOption(i, argc, argv, "--title-id", services.TitleId) ||
            ReadOption(i, argc, argv, "--script", script))
            continue;
        if (ReadOption(i, argc, argv, "--size", size)) {
            Engine::SdlDriverSettings::ParseSize(size, options.Video.PixelWidth, options.Video.PixelHeight);
            continue;
        }
        std::cerr << "umbrak: unknown argument '" << argv[i] << "'\n";
    }
    if (services.Backend.rfind("http://", 0) != 0 && services.Backend.rfind("https://", 0) != 0) {
        std::cerr << "umbrak: the page names no backend (got '" << services.Backend << "')\n";
        EM_ASM({ if (Module.umbrakFailed) Module.umbrakFailed("The page names no game server."); });
        return 2;
    }
    if (!script.empty()) {
        auto loaded = UmbrakGame::GameScript::Load(script);
        if (auto* error = std::get_if<UmbrakGame::ScriptError>(&loaded)) {
            std::cerr << "umbrak: " << error->Message << '\n';
            EM_ASM({ if (Module.umbrakFailed) Module.umbrakFailed(UTF8ToString($0)); }, error->Message.c_str());
            return 2;
        }
        auto parsed = std::get<UmbrakGame::GameScript>(std::move(loaded));
        options.Steps = parsed.UiSteps;
        options.Game.Script = std::move(parsed);
    }
    options.Game.PaceRealTime = true;
    web = new WebGame();
    web->frameSeconds = options.Video.FrameSeconds;
    web->game = std::make_unique<UmbrakGame::WindowGame>(std::move(options));
    // The browser has no message boxes: the page shows the game's dialogs.
    auto dialogs = std::make_unique<UmbrakWeb::WebNativeDialogs>(web->game->Game().App().MainThread());
    web->dialogs = dialogs.get();
    web->game->Game().Services().UseDialogs(std::move(dialogs));
    std::string error;
    if (!web->game->Open(&error)) {
        std::cerr << "umbrak: " << error << '\n';
        EM_ASM({ if (Module.umbrakFailed) Module.umbrakFailed(UTF8ToString($0)); }, error.c_str());
        return 1;
    }
    web->game->Game().Start();
    // Every animation frame; main returns and the runtime stays.
    emscripten_set_main_loop(Tick, 0, 0);
    return 0;
}
