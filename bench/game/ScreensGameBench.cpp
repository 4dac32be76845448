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

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "apps/umbrak/WindowGame.h"
#include "bench/support/BenchGame.h"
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

UmbrakGame::WindowGameOptions Options(const std::string& deviceId, int width, int height, std::ostream& out) {
    return BenchSupport::GameBenchOptions(BenchSupport::BenchDataDir("screens"), content, deviceId, width, height, out);
}

bool HomeTakesTaps() {
    return Engine::UI::WidgetQuery::Find(Engine::UI::WidgetFilter{"ButtonStore", "", 0, true}).has_value();
}

void Prepare() {
    std::ostringstream out;
    BenchSupport::PrepareOnce(Options("bench-prepare", 540, 960, out), HomeTakesTaps);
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
    BenchSupport::MeasureSteadyFrames(state, driver);
    state.counters["particles"] = static_cast<double>(particles.AliveCount());
    // The game's periodic backend calls (the session claim, the title-data check) allocate in
    // the frames that send or answer them; every other frame should allocate nothing.
}
BENCHMARK(HomeScreenFrame)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    return BenchSupport::RunGameBenchmarks(argc, argv, "screens_game_bench", content,
                                           BenchSupport::BenchDataDir("screens"));
}
