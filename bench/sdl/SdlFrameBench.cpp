// One screen-sized frame on the SDL driver's software renderer (offscreen video): about 3,200
// filled rectangles (a map of cells and panels), 50 text runs and 20 sprites (nine-slice frames,
// fills, icons), drawn and presented, at 540x960 and 1080x1920 pixels. Reports the time per frame
// and the heap allocations of a steady frame, both C++ (operator new) and SDL's own (SDL_malloc,
// which SDL_ttf and SDL_image use too); the goal is none.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/support/AllocationCount.h"
#include "bench/support/SdlAllocationCount.h"
#include "engine/core/Application.h"
#include "engine/sdl/SdlDriver.h"

namespace {

// The static is filled by the first call, which creates the directory and writes the art; later
// calls only return the path, so main can use it again to delete the directory. The process id in
// the name keeps two runs at the same time out of each other's files.
std::filesystem::path ContentDir() {
    static const std::filesystem::path dir = [] {
        auto path = std::filesystem::temp_directory_path() / ("umbrak-sdl-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path / "art");
        // The stream is a temporary, closed at the end of the statement, so each file is complete
        // before the path is returned.
        auto write = [&](const char* name, const std::string& text) { std::ofstream(path / "art" / name) << text; };
        write(
            "frame.svg",
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="48" height="48" viewBox="0 0 48 48">)"
            R"(<rect x="1" y="1" width="46" height="46" rx="8" fill="#1E1726" stroke="#C89B4A" stroke-width="2"/></svg>)");
        write("coin.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">)"
                          R"(<circle cx="32" cy="32" r="28" fill="#FFB347" stroke="#C89B4A" stroke-width="4"/></svg>)");
        write("bar.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="12" viewBox="0 0 100 12">)"
                         R"(<rect width="100" height="12" rx="6" fill="#7B2D8E"/></svg>)");
        // The frame's rounded corners end 9 units in from the edge (inset 1 plus radius 8), so a
        // 12-unit slice holds them whole and only straight edges are stretched. Paint passes the
        // same four values.
        write("sprites.json", R"({"frame": {"slice": [12, 12, 12, 12]}})");
        return path;
    }();
    return dir;
}

// What Paint needs, looked up or built once before timing, so that drawing a frame neither
// searches by name nor builds strings. Paint indexes labels 0 to 49, so there must be at least 50.
struct Scene {
    Engine::UI::SpriteId frame, coin, bar;
    Engine::UI::FontId body, title;
    std::vector<std::string> labels;
};

void Paint(Engine::UI::IRenderer& r, const Scene& scene) {
    using Engine::UI::Color;
    // The map: 54 x 56 cells of 10 points, 3,024 rectangles.
    for (int y = 0; y < 56; ++y)
        for (int x = 0; x < 54; ++x) {
            // The remainder is at most 66, so shade stays within 143 to 209: neither the cast nor
            // the subtraction of 20 below can wrap. Cell x=1, y=1 gives 143 + 20 = 163.
            const auto shade = static_cast<std::uint8_t>(0x8F + (x * 7 + y * 13) % 0x43);
            r.FillRect({static_cast<float>(x) * 10, static_cast<float>(y) * 10 + 200, 10, 10},
                       Color{shade, static_cast<std::uint8_t>(shade - 20), 0x55, 255});
        }
    // Panels and bars over it, translucent: 176 rectangles.
    for (int i = 0; i < 176; ++i)
        r.FillRect({static_cast<float>(i % 8) * 67, static_cast<float>(i / 8) * 40 + 40, 60, 30},
                   Color{0x1E, 0x17, 0x26, 230});
    r.PushClip({0, 0, 540, 960});
    for (int i = 0; i < 8; ++i)
        r.DrawSprite({.sprite = scene.frame,
                      .dest = {static_cast<float>(i % 2) * 270 + 10, static_cast<float>(i / 2) * 110 + 500, 250, 100},
                      .slice = {12, 12, 12, 12}});
    for (int i = 0; i < 8; ++i)
        r.DrawSprite({.sprite = scene.coin, .dest = {static_cast<float>(i) * 66 + 10, 10, 28, 28}});
    // Fill amounts of 0.3, 0.6 and 0.9, so each bar is cut at a different width.
    for (int i = 0; i < 3; ++i)
        r.DrawSprite({.sprite = scene.bar,
                      .dest = {20, static_cast<float>(i) * 20 + 900, 300, 12},
                      .fill = Engine::UI::FillMethod::Horizontal,
                      .fillAmount = 0.3f * static_cast<float>(i + 1)});
    r.DrawSprite({.sprite = scene.coin,
                  .dest = {400, 880, 64, 64},
                  .fill = Engine::UI::FillMethod::Radial360,
                  .fillAmount = 0.6f});
    r.PopClip();
    for (int i = 0; i < 50; ++i) {
        // Every tenth run is a title, the same test that picks the "Gate" labels in Frame: 5
        // titles and 45 body runs.
        const bool isTitle = i % 10 == 0;
        r.DrawText(isTitle ? scene.title : scene.body, isTitle ? 28 : 16, scene.labels[static_cast<std::size_t>(i)],
                   Color{0xF4, 0xED, 0xE1, 255},
                   {static_cast<float>(i % 2) * 270 + 20, static_cast<float>(i / 2) * 36 + 60});
    }
}

// The benchmark library may call this several times per size while it settles the iteration count,
// and each call opens a new driver and warms it up again. The app is declared before the driver
// that is built on it, and so is destroyed after it.
void Frame(benchmark::State& state) {
    BenchSupport::CountSdlAllocations();
    Engine::Application app;
    Engine::SdlDriverSettings settings;
    settings.VideoMode = Engine::SdlDriverSettings::Video::Offscreen;
    settings.PixelWidth = static_cast<int>(state.range(0));
    settings.PixelHeight = static_cast<int>(state.range(1));
    settings.ContentDir = ContentDir();
    settings.Audio = false;
    Engine::SdlDriver driver(app, settings);
    std::string error;
    if (!driver.Open(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto& r = driver.Renderer();
    Scene scene{r.FindSprite("frame"), r.FindSprite("coin"), r.FindSprite("bar"),
                r.FindFont("body"),    r.FindFont("title"),  {}};
    for (int i = 0; i < 50; ++i)
        scene.labels.push_back(i % 10 == 0 ? "Gate " + std::to_string(i) : "Souls " + std::to_string(i * 137) + "k");
    // The callback holds a reference to the local scene, so no frame may be drawn once this
    // function has returned.
    driver.SetDraw([&](Engine::UI::IRenderer& renderer) { Paint(renderer, scene); });
    driver.RunFrames(3);  // every run rendered, every size rasterized

    long frames = 0;
    // Both baselines are taken after the warm-up frames, which leaves the cost of opening and
    // first rasterizing out of the averages.
    const long before = BenchSupport::Allocations();
    const long sdlBefore = BenchSupport::SdlAllocations();
    for (auto _ : state) {
        driver.Frame();
        ++frames;
    }
    // The right-hand side is evaluated first, so the entry this adds to the counters is not itself
    // counted.
    state.counters["allocs_per_frame"] =
        static_cast<double>(BenchSupport::Allocations() - before) / static_cast<double>(frames);
    state.counters["sdl_allocs_per_frame"] =
        static_cast<double>(BenchSupport::SdlAllocations() - sdlBefore) / static_cast<double>(frames);
    // These two are the renderer's statistics as they stand, with no warm-up baseline subtracted,
    // unlike the allocation counts.
    state.counters["text_textures"] = static_cast<double>(r.Texts().Stats().TexturesCreated);
    state.counters["sprite_rasters"] = static_cast<double>(r.Sprites().Stats().Rasterizations);
}
BENCHMARK(Frame)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    // Removed only after the runs, since every driver is given this directory as its content. With
    // the error code overload, a failed removal does not throw and the program still returns 0.
    std::filesystem::remove_all(ContentDir(), ignored);
    return 0;
}
