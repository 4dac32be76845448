// The demon collection on SDL's software renderer in offscreen mode, on the embedded backend,
// art included:
//   CollectionScrollFrame/W/H: one frame of the whole game with the collection open (fifteen
//       demon buttons with their figures, levels and card bars) while its list glides with
//       inertia — a finger flings it every 45 frames, up and down in turn, and the frames between
//       coast and settle; at W x H pixels. Time per frame (goal at most 4 ms at 540x960) and heap
//       allocations per frame, C++'s and SDL's, with the frames that allocated at all (goal: none
//       but those of the fling's pointer events and the game's periodic backend calls).
// Run it from anywhere: it finds the content as the other benchmarks do.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "apps/umbrak/WindowGame.h"
#include "bench/support/BenchGame.h"
#include "engine/core/Application.h"
#include "engine/ui/IDisplay.h"
#include "engine/ui/IPointerInput.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/WidgetQuery.h"
#include "ui/demons/DemonScreenManager.h"

namespace {

std::filesystem::path content;

UmbrakGame::WindowGameOptions Options(int width, int height, std::ostream& out) {
    return BenchSupport::GameBenchOptions(BenchSupport::BenchDataDir("demons"), content, "bench-demons", width, height,
                                          out);
}

bool Shown(const char* name) {
    return Engine::UI::WidgetQuery::Find(Engine::UI::WidgetFilter{name, "", 0, true}).has_value();
}

void CollectionScrollFrame(benchmark::State& state) {
    std::ostringstream out;
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    UmbrakGame::WindowGame game(Options(width, height, out));
    std::string error;
    if (!game.Open(&error) || !game.Game().RunUntil([] { return Shown("ButtonStore"); }, 600)) {
        state.SkipWithError("the home screen never took taps");
        return;
    }
    game.Game().RunFor(0.5);
    Engine::UI::WidgetQuery::Tap(Engine::UI::WidgetFilter{"ButtonAccept", "", 0, true});
    game.Game().RunFor(0.5);
    if (!Shown("ButtonDemons")) {
        state.SkipWithError("the terms popup stayed up");
        return;
    }
    auto* collection = game.Game().App().Scenes().FindObjectOfType<UI::DemonScreenManager>(true);
    // As a finger would: the home screen may still be settling (its gate buttons, a summary).
    for (int attempt = 0; attempt < 10 && collection != nullptr && !collection->IsShown(); ++attempt) {
        Engine::UI::WidgetQuery::Tap(Engine::UI::WidgetFilter{"ButtonDemons", "", 0, true});
        game.Game().RunFor(1);
    }
    auto* view = collection != nullptr && collection->demonButtonPanel != nullptr
                     ? collection->demonButtonPanel->GetComponentInParent<Engine::UI::ScrollView>()
                     : nullptr;
    if (view == nullptr || !collection->IsShown()) {
        state.SkipWithError("the collection did not open");
        return;
    }
    auto& pointer = Engine::UI::UISystem::Instance().Display()->Pointer();
    auto& driver = game.Game().Driver();
    const double frame = 1.0 / 30.0;
    // A fling across the list's middle: down, four moves a frame apart, up.
    int phase = 0;
    float direction = -1;
    auto step = [&] {
        const Engine::UI::Vec2 from{270, 560};
        if (phase == 0) pointer.Inject({Engine::UI::PointerEvent::Kind::Down, 1, from});
        if (phase >= 1 && phase <= 4)
            pointer.Inject(
                {Engine::UI::PointerEvent::Kind::Move, 1, from + Engine::UI::Vec2{0, direction * 40.0f * phase}});
        if (phase == 5)
            pointer.Inject({Engine::UI::PointerEvent::Kind::Up, 1, from + Engine::UI::Vec2{0, direction * 160}});
        if (++phase == 45) {
            phase = 0;
            direction = -direction;
        }
        driver.Frame(frame);
    };
    // Warm-up: every figure rasterized at its size, every buffer grown.
    for (int i = 0; i < 270; ++i) step();

    long gliding = 0;
    const auto frames = BenchSupport::MeasureSteadyFrames(state, [&] {
        step();
        if (!view->IsDragging() && (view->Velocity().y > 1 || view->Velocity().y < -1)) ++gliding;
    });
    const double count = frames.Frames > 0 ? static_cast<double>(frames.Frames) : 1;
    state.counters["frames_gliding"] = static_cast<double>(gliding) / count;
}
BENCHMARK(CollectionScrollFrame)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    return BenchSupport::RunGameBenchmarks(argc, argv, "demons_bench", content, BenchSupport::BenchDataDir("demons"));
}
