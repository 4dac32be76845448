// The map screen with the whole game on SDL's software renderer offscreen, on the embedded
// backend (a SQLite file in a temporary data directory, its clock moved by the benchmark):
//   StartToFirstInteractiveMapFrame: a returning player, last seen three days ago: from nothing
//       (SDL, the window, the services) through login, the reads, the build, the 3-day
//       catch-up, the loading screen and the UI scene, to the first frame in which the map's
//       gate buttons stand and the home screen takes a tap; goal at most 1.0 s.
//   MapScreenFrame/W/H: one frame of the map with a button over every gate of the title and the
//       "while you were away" summary open, at W x H pixels (9:16 twice, and 9:21); time per frame and heap
//       allocations per frame (C++'s and SDL's) with the number of frames that allocated at
//       all (goal: none in a steady frame; a countdown's text changes once a second).
// With MAPSCREEN_SHOTS=<folder> the frame benchmark also writes what it measures there
// (away-WxH.png, map-WxH.png; the language follows LANG).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <variant>

#include "apps/umbrak/GameScript.h"
#include "apps/umbrak/WindowGame.h"
#include "backend/core/Clock.h"
#include "bench/support/BenchGame.h"
#include "data/pipeline/GameDataManager.h"
#include "engine/core/Application.h"
#include "engine/ui/WidgetQuery.h"
#include "gameplay/gates/GoH.h"
#include "ui/away/AwayPopup.h"
#include "ui/mapscreen/ButtonOpenGoH.h"
#include "ui/mapscreen/GoHButtonManager.h"

namespace {

using Utility::DateTime;

std::filesystem::path content;
Backend::ManualClock clock(DateTime(2026, 12, 23, 12, 0, 0));

std::filesystem::path Root() {
    return BenchSupport::BenchDataDir("mapscreen");
}

// One backend per benchmark: each places the title's schedule at its own first import, so one
// benchmark's clock never runs before another's gates.
std::string currentFamily = "start";
std::filesystem::path DataDir() {
    return Root() / currentFamily;
}

// `turnSeconds`: 1 for a first session that gets things done in a minute, the game's 60 for a
// realistic catch-up, an hour for frames that no turn falls into.
UmbrakGame::WindowGameOptions Options(const std::string& deviceId, int width, int height, std::ostream& out,
                                      double runFor, int turnSeconds) {
    auto options = BenchSupport::GameBenchOptions(DataDir(), content, deviceId, width, height, out);
    options.Game.Services.EmbeddedClock = &clock;
    options.Game.TurnSeconds = turnSeconds;
    options.Game.RunFor = runFor;  // virtual time offscreen
    options.QuitAfterSteps = false;
    return options;
}

UI::GoHButtonManager* Buttons(UmbrakGame::WindowGame& game) {
    return game.Game().App().Scenes().FindObjectOfType<UI::GoHButtonManager>();
}

bool MapTakesTaps(UmbrakGame::WindowGame& game) {
    UI::GoHButtonManager* buttons = Buttons(game);
    return buttons != nullptr && !buttons->GoHButtons().empty() &&
           Engine::UI::WidgetQuery::Find(Engine::UI::WidgetFilter{"ButtonStore", "", 0, true}).has_value();
}

// A player's first session at `when`: three demons in the first gate, played until the first
// periodic save is stored, the terms accepted.
bool FirstSession(const std::string& deviceId, DateTime when) {
    clock.Set(when);
    std::ostringstream out;
    auto options = Options(deviceId, 540, 960, out, 3600, 1);
    auto script = UmbrakGame::GameScript::Parse(
        R"([{"at": 0, "summon": {"goh": 1, "slot": 0, "demon": 1}},
            {"at": 0, "summon": {"goh": 1, "slot": 1, "demon": 2}},
            {"at": 0, "summon": {"goh": 1, "slot": 2, "demon": 3}}])",
        "bench.json");
    options.Game.Script = std::get<UmbrakGame::GameScript>(script);
    UmbrakGame::WindowGame game(std::move(options));
    std::string error;
    if (!game.Open(&error)) return false;
    if (!game.Game().RunUntil([&] { return MapTakesTaps(game); }, 600)) return false;
    game.Game().RunFor(0.5);
    Engine::UI::WidgetQuery::Tap(Engine::UI::WidgetFilter{"ButtonAccept", "", 0, true});
    return game.Game().RunFor(45);
}

void StartToFirstInteractiveMapFrame(benchmark::State& state) {
    currentFamily = "start";
    std::ostringstream out;
    int player = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string device = "bench-away-" + std::to_string(player++);
        const DateTime first = DateTime(2026, 12, 23, 12, 0, 0).AddDays(player * 4);
        if (!FirstSession(device, first)) state.SkipWithError("the first session did not run");
        clock.Set(first.AddDays(3));
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        UmbrakGame::WindowGame game(Options(device, 540, 960, out, 3600, 60));
        std::string error;
        if (!game.Open(&error)) state.SkipWithError(error.c_str());
        if (!game.Game().RunUntil([&] { return MapTakesTaps(game); }, 600))
            state.SkipWithError("the map never took taps");
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        out.str({});
    }
}
BENCHMARK(StartToFirstInteractiveMapFrame)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

void MapScreenFrame(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    currentFamily = "frame";
    const std::string device = "bench-map-" + std::to_string(width) + "x" + std::to_string(height);
    const DateTime first(2026, 12, 23, 12, 0, 0);
    if (!FirstSession(device, first)) {
        state.SkipWithError("the first session did not run");
        return;
    }
    clock.Set(first.AddDays(1).AddHours(1));
    std::ostringstream out;
    auto options = Options(device, width, height, out, 3600, 3600);
    if (const char* shots = std::getenv("MAPSCREEN_SHOTS")) {
        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        const std::string path = std::string(shots) + "/away-" + size + ".png";
        const std::string mapPath = std::string(shots) + "/map-" + size + ".png";
        auto steps = nlohmann::json::parse(R"([{"waitFor": {"name": "ButtonAwayGoToGate", "seconds": 60}},
                                              {"wait": 2.5}, {"screenshot": ")" +
                                           path + R"("},
                                              {"tap": {"name": "ButtonCloseAway"}}, {"wait": 1},
                                              {"screenshot": ")" +
                                           mapPath + R"("}])");
        for (size_t i = 0; i < steps.size(); ++i)
            if (auto step = UmbrakGame::UiSteps::Read(steps[i], static_cast<int>(i), "shots", nullptr))
                options.Steps.push_back(*step);
    }
    UmbrakGame::WindowGame game(std::move(options));
    std::string error;
    auto popupShown = [] {
        return Engine::UI::WidgetQuery::Find(Engine::UI::WidgetFilter{"ButtonAwayGoToGate", "", 0, true}).has_value();
    };
    if (!game.Open(&error) || !game.Game().RunUntil(popupShown, 600)) {
        state.SkipWithError("the away summary never showed");
        return;
    }
    // A button over every gate of the title, spread over the view as a busy map would be.
    UI::GoHButtonManager* buttons = Buttons(game);
    auto* data = game.Game().App().Scenes().FindObjectOfType<InGameData::GameDataManager>();
    int index = 0;
    for (Gameplay::Detail::GoH* gate : data->GatesOfHell()) {
        UI::ButtonOpenGoH* button = buttons->ButtonOf(gate->Id());
        if (button == nullptr && !buttons->HasButton(gate->Id())) button = &buttons->InstantiateGoHButton(*gate);
        if (button == nullptr) continue;
        button->worldPosition = {static_cast<float>(index % 4) * 6.5f - 10, static_cast<float>(index / 4) * 5.5f - 20};
        ++index;
    }
    // Warm-up: every text and sprite rasterized, every buffer at its size (and the pictures
    // taken, which close the summary: it opens again for the measure).
    game.Game().RunFor(std::getenv("MAPSCREEN_SHOTS") != nullptr ? 6 : 3);
    auto* popup = game.Game().App().Scenes().FindObjectOfType<UI::AwayPopup>();
    if (popup != nullptr && !popup->IsShown() && popup->LastShown()) popup->Show(*popup->LastShown());
    game.Game().RunFor(1);

    auto& driver = game.Game().Driver();
    BenchSupport::MeasureSteadyFrames(state, driver);
    state.counters["buttons"] = static_cast<double>(buttons->GoHButtons().size());
}
BENCHMARK(MapScreenFrame)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Args({1080, 2520})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    return BenchSupport::RunGameBenchmarks(argc, argv, "mapscreen_bench", content, Root());
}
