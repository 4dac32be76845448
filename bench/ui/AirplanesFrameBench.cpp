// Headless frames of the map with airplanes over it: the home screen, the currency panel and
// three airplanes in the air (slowed down so they stay on the screen), on the headless display
// (layout, pointer dispatch, drawing into its recorder). Reports the time per frame and the
// heap allocations per steady frame (goal: 0), and, for whole waves at the game's pace, the
// allocations per wave once the first wave has made its airplanes (goal: 0; a shot-down
// airplane's explosion and prize allocate, as a player's action).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "accounts/localization/LocalizationManager.h"
#include "audio/AudioManager.h"
#include "bench/support/AllocationCount.h"
#include "bench/support/BenchScreens.h"
#include "engine/core/Application.h"
#include "engine/core/IAudioDevice.h"
#include "engine/core/Injector.h"
#include "engine/core/MemoryDeviceSettings.h"
#include "engine/core/Scene.h"
#include "engine/core/WaspContainer.h"
#include "engine/headless/HeadlessDisplay.h"
#include "engine/headless/HeadlessDriver.h"
#include "engine/ui/Tween.h"
#include "ui/collectables/Airplane.h"
#include "ui/collectables/AirplanesManager.h"
#include "ui/collectables/MoveGameobject.h"
#include "ui/screens/KeyartPopup.h"
#include "ui/screens/UIScene.h"

namespace {

std::filesystem::path airplanesContent;

// The map's scenes on the headless display, with the waves set by `configure` before they start.
template <typename Configure, typename Run>
void WithMap(Configure configure, Run run) {
    BenchSupport::WithHeadlessScreens(airplanesContent, [&](BenchSupport::HeadlessScreens& parts) {
        auto* manager = parts.App.Scenes().FindObjectOfType<UI::AirplanesManager>();
        if (manager == nullptr) return;  // the benchmark then reports that it never ran
        manager->SetRandomSeed(3);
        configure(*manager);
        for (int i = 0; i < 4; ++i) parts.Screens.keyart->AddStep();
        parts.Driver.RunFor(2);
        run(parts.App, parts.Driver, parts.Display, *manager);
    });
}

void MapWithThreeAirplanesFrame(benchmark::State& state) {
    WithMap(
        [](UI::AirplanesManager& manager) {
            manager.airplanesPerTurn = 3;
            manager.delayBetweenAirplanes = 0.1f;
            manager.delayBetweenTurns = 1e7f;
        },
        [&](Engine::Application&, Engine::HeadlessDriver& driver, Engine::HeadlessDisplay& display,
            UI::AirplanesManager& manager) {
            driver.RunFor(0.5);
            // Slow enough to stay in the air, on the screen, for the whole run.
            for (UI::Airplane* airplane : manager.flyingAirplanes) airplane->mover->speed = 0.002f;
            driver.RunFor(1);
            BenchSupport::MeasureHeadlessFrames(state, driver);
            int flying = 0;
            for (UI::Airplane* airplane : manager.flyingAirplanes) flying += airplane->Object().ActiveSelf() ? 1 : 0;
            state.counters["airplanes"] = benchmark::Counter(flying);
            state.counters["draw_calls"] = benchmark::Counter(static_cast<double>(display.Recorder().Calls().size()));
        });
}
BENCHMARK(MapWithThreeAirplanesFrame)->Unit(benchmark::kMicrosecond);

// Whole waves of five at a second apart with a 15-second pause, none shot down: launches,
// flights, landings.
void AirplaneWavesAllocations(benchmark::State& state) {
    WithMap(
        [](UI::AirplanesManager& manager) {
            manager.airplanesPerTurn = 5;
            manager.delayBetweenAirplanes = 1;
            manager.delayBetweenTurns = 15;
        },
        [&](Engine::Application&, Engine::HeadlessDriver& driver, Engine::HeadlessDisplay&,
            UI::AirplanesManager& manager) {
            // The first two waves make the airplanes and grow every list to its size.
            const int first = manager.WavesStarted();
            while (manager.WavesStarted() < first + 2) driver.Frame();
            long waves = 0;
            const long before = BenchSupport::Allocations();
            for (auto _ : state) {
                const int at = manager.WavesStarted();
                while (manager.WavesStarted() == at) driver.Frame();
                ++waves;
            }
            const long allocated = BenchSupport::Allocations() - before;
            state.counters["allocs_per_wave"] =
                benchmark::Counter(waves > 0 ? static_cast<double>(allocated) / static_cast<double>(waves) : 0);
        });
}
BENCHMARK(AirplaneWavesAllocations)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    return BenchSupport::RunScreenBenchmarks(argc, argv, "airplanes_bench", airplanesContent);
}
