// The world map on SDL's software renderer, offscreen: every gate of the default content
// showing its zones at once (cells, borders, crime clouds at half corruption, heat fires at
// 70 % of the cap, lit again every five seconds as attacks would) with the ambient effects,
// under the map the screens' builder makes. Reports the time and heap allocations (C++ and SDL)
// per steady frame, zoomed out and zoomed in, and whether a drag and a pinch move the drawn map
// in the frame they arrive.
//
//   build/<dir>/bench/map/map_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "bench/BenchContent.h"
#include "bench/support/AllocationCount.h"
#include "bench/support/SdlAllocationCount.h"
#include "data/records/TitleDataLayout.h"
#include "data/records/UmbrakGameSettings.h"
#include "data/registries/MetaObjects.h"
#include "data/registries/PlayerObjects.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/sdl/SdlDriver.h"
#include "engine/ui/OrthographicCamera.h"
#include "gameplay/core/GameplayLog.h"
#include "gameplay/gates/GoH.h"
#include "ui/map/CameraController.h"
#include "ui/map/MapGrid.h"
#include "ui/map/MapLayer.h"
#include "ui/map/MapParticlesManager.h"
#include "ui/screens/KeyartPopup.h"
#include "ui/screens/UIScene.h"

namespace {

std::filesystem::path ContentDir() { return BenchSupport::ContentDir(); }

std::unique_ptr<InGameData::MetaObjects> ReadDefaultContent(std::string& problem) {
    InGameData::TitleDataLayout::TitleData titleData;
    for (std::string_view key : InGameData::TitleDataLayout::Keys()) {
        std::ifstream in(ContentDir() / "title" / (std::string(key) + ".json"));
        if (!in) {
            problem = "content/title/" + std::string(key) + ".json is missing";
            return nullptr;
        }
        std::stringstream text;
        text << in.rdbuf();
        titleData.emplace(std::string(key), text.str());
    }
    auto read = InGameData::TitleDataLayout::ReadMetaData(titleData);
    if (!read) {
        problem = read.Error().Message;
        return nullptr;
    }
    auto meta = InGameData::MetaObjects::Build(std::move(read.Value()));
    if (!meta) {
        problem = meta.Error().Message;
        return nullptr;
    }
    return std::move(meta.Value());
}

// The map of the screens' builder in an offscreen window, every gate's zones shown.
struct MapBench {
    Engine::Application app;
    std::unique_ptr<Engine::SdlDriver> driver;
    InGameData::UmbrakGameSettings settings;
    std::unique_ptr<InGameData::MetaObjects> meta;
    std::unique_ptr<InGameData::PlayerObjects> players;
    UI::MainSceneScreens made;
    std::string error;
    long frame = 0;

    bool Open(int width, int height) {
        Gameplay::GameplayLog::SetSilent();
        meta = ReadDefaultContent(error);
        if (!meta) return false;
        players = std::make_unique<InGameData::PlayerObjects>(InGameData::PlayerGameData{}, *meta, settings);
        Engine::SdlDriverSettings options;
        options.VideoMode = Engine::SdlDriverSettings::Video::Offscreen;
        options.PixelWidth = width;
        options.PixelHeight = height;
        options.ContentDir = ContentDir();
        options.Audio = false;
        driver = std::make_unique<Engine::SdlDriver>(app, options);
        if (!driver->Open(&error)) return false;
        app.Scenes().AddScene("Map", [this](Engine::Scene& scene) {
            made = UI::AddMainSceneObjects(scene, UI::ScreensOptions{});
        });
        app.Boot(0);
        made.keyart->Object().SetActive(false);  // nothing loads here: the map shows at once
        made.camera->mapScreenActive = nullptr;  // the home screen's map, always
        made.grid->homeScreenActive = nullptr;
        InGameData::MapParticlesData ambient;
        ambient.delayBetweenParticles = {0.5f, 2.0f};
        ambient.delayBetweenTurns = 5;
        ambient.particlesPerTurn = 6;
        made.mapParticles->SetData(ambient);
        for (Gameplay::Detail::GoH* gate : players->GatesOfHell()) {
            gate->SetCorruption(gate->CorruptionCap() / 2);
            gate->SetHeat(gate->HeatCap() * 7 / 10);
            made.grid->InstantiateMapZones(*gate);
        }
        // Every cell arrives, clouds and fires show, every raster is made and the effect pool
        // has grown to what the rekindled fires need.
        for (int i = 0; i < 900; ++i) Frame();
        return true;
    }

    void Frame() {
        // Fires are lit again as every gate's attacks would.
        if (++frame % 150 == 0)
            for (const auto& group : made.grid->Groups()) group->UpdateHeatParticles();
        driver->Frame();
    }

    void Close() {
        made.grid->Clear();
        driver.reset();
    }
};

void Report(benchmark::State& state, MapBench& bench, long frames, long allocs, long sdlAllocs, long framesAllocating) {
    const auto& counts = bench.made.mapLayer->LastCounts();
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
    state.counters["sdl_allocs_per_frame"] = static_cast<double>(sdlAllocs) / static_cast<double>(frames);
    state.counters["frames_allocating"] = static_cast<double>(framesAllocating);
    state.counters["cells_shown"] = static_cast<double>(bench.made.grid->AllCells().size());
    state.counters["cells_drawn"] = counts.cells;
    state.counters["borders_drawn"] = counts.borders;
    state.counters["puffs_drawn"] = counts.puffs;
    state.counters["tiles_drawn"] = counts.tiles;
}

// Arguments: pixel width and height, zoom quotient in percent, cells and effects drawn (1) or
// only the world picture (0).
void MapFrame(benchmark::State& state) {
    MapBench bench;
    if (!bench.Open(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)))) {
        state.SkipWithError(bench.error.c_str());
        return;
    }
    bench.made.camera->SetZoomQuotient(static_cast<float>(state.range(2)) / 100.0f);
    if (state.range(3) == 0) {
        // The world picture alone, to show what the cells and effects add.
        bench.made.mapLayer->grid = nullptr;
        bench.made.mapLayer->particles = nullptr;
    }
    bench.made.camera->SetPosition({-8 * bench.made.camera->ZoomQuotient(), 4 * bench.made.camera->ZoomQuotient()});
    for (int i = 0; i < 60; ++i) bench.Frame();
    // UMBRAK_MAP_BENCH_SHOTS=DIR keeps a picture of each case, to look at what was measured.
    if (const char* dir = std::getenv("UMBRAK_MAP_BENCH_SHOTS")) {
        std::string shotError;
        bench.driver->SetAfterFrame([&] {
            const std::string name = std::string(dir) + "/map_" + std::to_string(state.range(0)) + "x" +
                                     std::to_string(state.range(1)) + "_zoom" + std::to_string(state.range(2)) +
                                     "_cells" + std::to_string(state.range(3)) + ".png";
            bench.driver->Display().SaveScreenshot(name, &shotError);
        });
        bench.Frame();
        bench.driver->SetAfterFrame({});
    }

    long frames = 0, framesAllocating = 0;
    const long before = BenchSupport::Allocations();
    const long sdlBefore = BenchSupport::SdlAllocations();
    for (auto _ : state) {
        const long at = BenchSupport::Allocations() + BenchSupport::SdlAllocations();
        bench.Frame();
        ++frames;
        if (BenchSupport::Allocations() + BenchSupport::SdlAllocations() != at) ++framesAllocating;
    }
    Report(state, bench, frames, BenchSupport::Allocations() - before, BenchSupport::SdlAllocations() - sdlBefore,
           framesAllocating);
    bench.Close();
}
BENCHMARK(MapFrame)
    ->ArgNames({"w", "h", "zoom%", "cells"})
    ->Args({540, 960, 0, 1})
    ->Args({540, 960, 100, 1})
    ->Args({540, 960, 0, 0})
    ->Args({540, 960, 100, 0})
    ->Args({1080, 1920, 0, 1})
    ->Args({1080, 1920, 100, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// A drag and a pinch: does the camera (and so the drawn map) move in the frame the input
// arrives? Counters: 1 when it did, and the time of that frame.
void MapGestureFrame(benchmark::State& state) {
    MapBench bench;
    if (!bench.Open(540, 960)) {
        state.SkipWithError(bench.error.c_str());
        return;
    }
    auto& pointer = bench.driver->Pointer();
    auto* camera = bench.made.camera;
    bench.made.camera->SetZoomQuotient(0.5f);
    for (int i = 0; i < 30; ++i) bench.Frame();
    int dragsInFrame = 0, pinchesInFrame = 0, gestures = 0;
    for (auto _ : state) {
        // Right and left in turns, so the camera never sits against a bound.
        const float dx = gestures % 2 == 0 ? 40.0f : -40.0f;
        pointer.Inject({Engine::UI::PointerEvent::Kind::Down, 1, {270, 500}});
        bench.Frame();
        const Engine::UI::Vec2 before = camera->camera->Position();
        pointer.Inject({Engine::UI::PointerEvent::Kind::Move, 1, {270 + dx, 510}});
        bench.Frame();
        const Engine::UI::Vec2 after = camera->camera->Position();
        dragsInFrame += before == after ? 0 : 1;
        pointer.Inject({Engine::UI::PointerEvent::Kind::Up, 1, {270 + dx, 510}});
        bench.Frame();
        const float zoomBefore = camera->ZoomQuotient();
        pointer.InjectPinch({270, 480}, zoomBefore > 0.6f ? 0.8f : 1.25f);
        bench.Frame();
        pinchesInFrame += camera->ZoomQuotient() != zoomBefore ? 1 : 0;
        ++gestures;
    }
    state.counters["drags_moving_in_their_frame"] = static_cast<double>(dragsInFrame) / gestures;
    state.counters["pinches_zooming_in_their_frame"] = static_cast<double>(pinchesInFrame) / gestures;
    bench.Close();
}
BENCHMARK(MapGestureFrame)->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace

int main(int argc, char** argv) {
    BenchSupport::CountSdlAllocations();
    BenchSupport::RequireContent("map_bench");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
