// The game with its screens on SDL's software renderer in offscreen mode, on the embedded
// backend (a SQLite file in a temporary data directory, the default content imported once
// before timing), art and sound included:
//   StartToFirstInteractiveFrame: from nothing (SDL, the window, the services) to the first
//       frame in which the home screen's navigation takes a tap: login, the three reads, the
//       build, the 3-day catch-up, the loading screen, the UI scene; goal at most 1.0 s.
//   HomeScreenFrame/W/H: one frame of the whole game on the home screen with the currency panel,
//       an open popup and 300 reward particles in flight to the gold counter, at W x H pixels;
//       time per frame (goal at most 4 ms at 540x960) and heap allocations per frame, C++'s and
//       SDL's, with the number of frames that allocated at all (goal: none but those of the
//       game's periodic backend calls).
// Run it from anywhere: it finds the content as the other benchmarks do.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "apps/umbrak/WindowGame.h"
#include "bench/BenchContent.h"
#include "bench/support/AllocationCount.h"
#include "bench/support/SdlAllocationCount.h"
#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/WidgetQuery.h"
#include "ui/screens/CurrenciesPanel.h"
#include "ui/screens/CurrencyRewardParticles.h"
#include "ui/screens/UIMessageManager.h"
#include "ui/screens/UIScene.h"

namespace {

std::filesystem::path content;

std::filesystem::path DataDir() {
    static const std::filesystem::path dir = [] {
        auto path = std::filesystem::temp_directory_path() / ("umbrak-screens-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(path);
        return path;
    }();
    return dir;
}

UmbrakGame::WindowGameOptions Options(const std::string& deviceId, int width, int height, std::ostream& out) {
    UmbrakGame::WindowGameOptions options;
    options.Game.Services.DataDir = DataDir();
    options.Game.Services.DeviceId = deviceId;
    options.Game.Services.ContentDir = content;
    options.Game.Services.Out = &out;
    options.Game.Services.EchoWarnings = false;
    // Turns an hour long: a frame that plays a turn (attacks, a save, the screens refreshed) is
    // not a steady frame, and none falls inside the measurement.
    options.Game.TurnSeconds = 3600;
    options.Game.RunFor = 3600;  // virtual time offscreen
    options.Video.VideoMode = Engine::SdlDriverSettings::Video::Offscreen;
    options.Video.PixelWidth = width;
    options.Video.PixelHeight = height;
    options.Video.ContentDir = content;
    return options;
}

bool HomeTakesTaps() {
    return Engine::UI::WidgetQuery::Find(Engine::UI::WidgetFilter{"ButtonStore", "", 0, true}).has_value();
}

// The content import of a first run is a one-off: done before any timing.
void Prepare() {
    static bool done = false;
    if (done) return;
    done = true;
    std::ostringstream out;
    UmbrakGame::WindowGame game(Options("bench-prepare", 540, 960, out));
    std::string error;
    if (game.Open(&error)) game.Game().RunUntil(HomeTakesTaps, 600);
}

void StartToFirstInteractiveFrame(benchmark::State& state) {
    Prepare();
    std::ostringstream out;
    int player = 0;
    for (auto _ : state) {
        // Timed by hand: the teardown of each game is not part of its start.
        const auto start = std::chrono::steady_clock::now();
        UmbrakGame::WindowGame game(Options("bench-start-" + std::to_string(player++), 540, 960, out));
        std::string error;
        if (!game.Open(&error)) state.SkipWithError(error.c_str());
        if (!game.Game().RunUntil(HomeTakesTaps, 600)) state.SkipWithError("the home screen never took taps");
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        out.str({});
    }
}
BENCHMARK(StartToFirstInteractiveFrame)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

void HomeScreenFrame(benchmark::State& state) {
    Prepare();
    std::ostringstream out;
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    UmbrakGame::WindowGame game(Options("bench-frame", width, height, out));
    std::string error;
    if (!game.Open(&error) || !game.Game().RunUntil(HomeTakesTaps, 600)) {
        state.SkipWithError("the home screen never took taps");
        return;
    }
    auto& app = game.Game().App();
    auto* panel = app.Scenes().FindObjectOfType<UI::CurrenciesPanel>();
    auto* ui = app.Scenes().FindLoadedScene(UI::UISceneName);
    if (panel == nullptr || ui == nullptr || UI::UIMessageManager::Instance() == nullptr) {
        state.SkipWithError("the UI scene is not as expected");
        return;
    }
    // One popup open: the terms of a first start are accepted first, as a player would.
    game.Game().RunFor(0.5);
    Engine::UI::WidgetQuery::Tap(Engine::UI::WidgetFilter{"ButtonAccept", "", 0, true});
    game.Game().RunFor(0.5);
    UI::UIMessageManager::Instance()->DisplayMessage("screen_comingSoon", true);
    auto& effect = UI::BuildRewardEffect(*ui->FindRoot("UICanvas"), panel, 400);
    game.Game().RunFor(0.1);
    auto& particles = *effect.particleSystem;
    particles.Configure().lifetime = {1, 1};
    particles.Configure().rate = 300;
    particles.AttractTo(panel->goldPosition);
    particles.Play();
    // Warm-up: the pool full, every text and sprite rasterized, every buffer at its size.
    game.Game().RunFor(3);

    auto& driver = game.Game().Driver();
    const double frame = 1.0 / 30.0;
    long frames = 0;
    long framesAllocating = 0;
    const long before = BenchSupport::Allocations();
    const long sdlBefore = BenchSupport::SdlAllocations();
    for (auto _ : state) {
        const long at = BenchSupport::Allocations() + BenchSupport::SdlAllocations();
        driver.Frame(frame);
        ++frames;
        if (BenchSupport::Allocations() + BenchSupport::SdlAllocations() != at) ++framesAllocating;
    }
    const double count = frames > 0 ? static_cast<double>(frames) : 1;
    state.counters["allocs_per_frame"] = static_cast<double>(BenchSupport::Allocations() - before) / count;
    state.counters["sdl_allocs_per_frame"] = static_cast<double>(BenchSupport::SdlAllocations() - sdlBefore) / count;
    state.counters["particles"] = static_cast<double>(particles.AliveCount());
    // The game's periodic backend calls (the session claim, the title-data check) allocate in
    // the frames that send or answer them; every other frame should allocate nothing.
    state.counters["frames_allocating"] = static_cast<double>(framesAllocating);
}
BENCHMARK(HomeScreenFrame)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    content = BenchSupport::RequireContent("screens_game_bench");
    BenchSupport::CountSdlAllocations();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(DataDir());
    return 0;
}
