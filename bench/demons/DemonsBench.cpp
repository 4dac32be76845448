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
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "apps/umbrak/WindowGame.h"
#include "bench/BenchContent.h"
#include "bench/support/AllocationCount.h"
#include "bench/support/SdlAllocationCount.h"
#include "engine/core/Application.h"
#include "engine/ui/IDisplay.h"
#include "engine/ui/IPointerInput.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/WidgetQuery.h"
#include "ui/demons/DemonScreenManager.h"

namespace {

std::filesystem::path content;

std::filesystem::path DataDir() {
    static const std::filesystem::path dir = [] {
        auto path = std::filesystem::temp_directory_path() / ("umbrak-demons-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(path);
        return path;
    }();
    return dir;
}

UmbrakGame::WindowGameOptions Options(int width, int height, std::ostream& out) {
    UmbrakGame::WindowGameOptions options;
    options.Game.Services.DataDir = DataDir();
    options.Game.Services.DeviceId = "bench-demons";
    options.Game.Services.ContentDir = content;
    options.Game.Services.Out = &out;
    options.Game.Services.EchoWarnings = false;
    // Hour-long turns: no turn (attacks, a save) falls inside the measurement.
    options.Game.TurnSeconds = 3600;
    options.Game.RunFor = 3600;
    options.Video.VideoMode = Engine::SdlDriverSettings::Video::Offscreen;
    options.Video.PixelWidth = width;
    options.Video.PixelHeight = height;
    options.Video.ContentDir = content;
    return options;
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
            pointer.Inject({Engine::UI::PointerEvent::Kind::Move, 1, from + Engine::UI::Vec2{0, direction * 40.0f * phase}});
        if (phase == 5) pointer.Inject({Engine::UI::PointerEvent::Kind::Up, 1, from + Engine::UI::Vec2{0, direction * 160}});
        if (++phase == 45) {
            phase = 0;
            direction = -direction;
        }
        driver.Frame(frame);
    };
    // Warm-up: every figure rasterized at its size, every buffer grown.
    for (int i = 0; i < 270; ++i) step();

    long frames = 0;
    long framesAllocating = 0;
    long gliding = 0;
    const long before = BenchSupport::Allocations();
    const long sdlBefore = BenchSupport::SdlAllocations();
    for (auto _ : state) {
        const long at = BenchSupport::Allocations() + BenchSupport::SdlAllocations();
        step();
        ++frames;
        if (!view->IsDragging() && (view->Velocity().y > 1 || view->Velocity().y < -1)) ++gliding;
        if (BenchSupport::Allocations() + BenchSupport::SdlAllocations() != at) ++framesAllocating;
    }
    const double count = frames > 0 ? static_cast<double>(frames) : 1;
    state.counters["allocs_per_frame"] = static_cast<double>(BenchSupport::Allocations() - before) / count;
    state.counters["sdl_allocs_per_frame"] = static_cast<double>(BenchSupport::SdlAllocations() - sdlBefore) / count;
    state.counters["frames_allocating"] = static_cast<double>(framesAllocating);
    state.counters["frames_gliding"] = static_cast<double>(gliding) / count;
}
BENCHMARK(CollectionScrollFrame)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    content = BenchSupport::RequireContent("demons_bench");
    BenchSupport::CountSdlAllocations();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(DataDir());
    return 0;
}
