// The gate screen on the whole game, on SDL's software renderer in offscreen mode and the
// embedded backend (a SQLite file in a temporary data directory, the default content imported
// once before timing), art included:
//   GateScreenFrame/w:W/h:H/gate:1: one frame of the first gate's screen with three demons fighting in it
//       (their countdowns ticking, the next-attack bar moving, the slot card open) at W x H
//       pixels; time per frame (goal at most 4 ms at 540x960) and heap allocations per frame,
//       C++'s and SDL's, with the number of frames that allocated at all (goal: none but those
//       in which a countdown's text changes, once a second, and the game's periodic backend
//       calls).
//   GateScreenFrame/w:540/h:960/gate:0: the floor it stands on: the same screen with the gate's
//       own parts hidden (the map under it, the status strip, the backdrop, header and buttons).
// Turns are an hour long, so no turn falls inside the measurement.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "apps/umbrak/WindowGame.h"
#include "bench/support/BenchGame.h"
#include "data/pipeline/GameDataManager.h"
#include "engine/core/Application.h"
#include "engine/ui/WidgetQuery.h"
#include "gameplay/gates/GoH.h"
#include "gameplay/gates/GoHSlot.h"
#include "ui/gate/GateActions.h"
#include "ui/gate/UIGoHCard.h"
#include "ui/screens/UIScreenManager.h"

namespace {

std::filesystem::path content;

UmbrakGame::WindowGameOptions Options(const std::string& deviceId, int width, int height, std::ostream& out) {
    return BenchSupport::GameBenchOptions(BenchSupport::BenchDataDir("gate"), content, deviceId, width, height, out);
}

bool GateBenchHomeTakesTaps() {
    return Engine::UI::WidgetQuery::Find(Engine::UI::WidgetFilter{"ButtonStore", "", 0, true}).has_value();
}

void GateScreenFrame(benchmark::State& state) {
    std::ostringstream out;
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    UmbrakGame::WindowGame game(Options("bench-gate-" + std::to_string(width), width, height, out));
    std::string error;
    if (!game.Open(&error) || !game.Game().RunUntil(GateBenchHomeTakesTaps, 600)) {
        state.SkipWithError("the home screen never took taps");
        return;
    }
    auto& app = game.Game().App();
    game.Game().RunFor(0.5);
    Engine::UI::WidgetQuery::Tap(Engine::UI::WidgetFilter{"ButtonAccept", "", 0, true});
    game.Game().RunFor(0.5);

    auto* data = game.Game().Parts().DataManager;
    auto* manager = app.Scenes().FindObjectOfType<UI::UIScreenManager>();
    auto* card = app.Scenes().FindObjectOfType<UI::Gate::UIGoHCard>(true);
    Gameplay::Detail::GoH* gate = data != nullptr ? data->GetGoH(1) : nullptr;
    if (manager == nullptr || card == nullptr || gate == nullptr) {
        state.SkipWithError("the gate screen is not as expected");
        return;
    }
    manager->SetGoHScreen(gate);
    game.Game().RunFor(0.5);
    // Three demons summoned through the screen's own actions, as the slots' taps would.
    for (int slot = 0; slot < 3; ++slot) card->actions->Summon(*gate, slot, slot + 1);
    // Warm-up: every text and sprite rasterized, every buffer at its size.
    game.Game().RunFor(3);
    // The floor: the same screen without the gate's own parts (map, strip, backdrop, header).
    if (state.range(2) == 0 && card->gatePanel != nullptr) {
        card->gatePanel->SetActive(false);
        game.Game().RunFor(1);
    }
    int fighting = 0;
    for (const auto* slot : gate->SlotList()) fighting += slot->CurrentDemon() != nullptr ? 1 : 0;

    auto& driver = game.Game().Driver();
    const auto frames = BenchSupport::MeasureSteadyFrames(state, driver);
    state.counters["frames"] = static_cast<double>(frames.Frames);
    state.counters["demons"] = fighting;
}
BENCHMARK(GateScreenFrame)
    ->ArgNames({"w", "h", "gate"})
    ->Args({540, 960, 1})
    ->Args({1080, 1920, 1})
    ->Args({540, 960, 0})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    return BenchSupport::RunGameBenchmarks(argc, argv, "gate_bench", content, BenchSupport::BenchDataDir("gate"));
}
