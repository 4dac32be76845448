// BenchScreens: what the headless screen benchmarks share to put the screens up with real
// texts: the default content's localization files merged into one table, a scene context that
// hands the localization manager to the screens' injected components, and the main and UI
// scenes booted on the headless display.
// Benchmark programs only, main thread.
#pragma once

#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <string>

#include "accounts/localization/LocalizationManager.h"
#include "audio/AudioManager.h"
#include "engine/core/Application.h"
#include "engine/core/WaspContainer.h"
#include "engine/headless/HeadlessDisplay.h"
#include "engine/headless/HeadlessDriver.h"
#include "ui/screens/UIScene.h"

namespace BenchSupport {

// The items of title/localization.json and title/localization_5.json under `contentDir`, as one
// localization document.
std::string MergedScreenTexts(const std::filesystem::path& contentDir);

// Offers `manager` (set once the scene has made it) to whatever the scene injects.
class LocalizationContext final : public Engine::WaspSceneContainer {
public:
    explicit LocalizationContext(Localization::LocalizationManager*& manager) : manager(manager) {}

protected:
    void SetContainer() override { SetValue<Localization::LocalizationManager>(manager); }

private:
    Localization::LocalizationManager*& manager;
};

// The parts a headless screen benchmark drives and inspects; alive for the call of `run` only.
struct HeadlessScreens {
    Engine::Application& App;
    Engine::HeadlessDriver& Driver;
    Engine::HeadlessDisplay& Display;
    UI::MainSceneScreens& Screens;
    Audio::AudioManager& Audio;
};

// Builds the main scene (the screens' texts from `contentDir`, silent audio, memory settings) and
// the UI scene on the headless display, boots the application at time 0 and calls `run`; then
// unloads every scene and kills the tweens left, so the next benchmark starts clean. Whatever
// `run` hands the screens must outlive this call.
void WithHeadlessScreens(const std::filesystem::path& contentDir, const std::function<void(HeadlessScreens&)>& run);

// One driver frame per benchmark iteration; reports allocs_per_frame, the C++ heap allocations
// per steady frame (the program links umbrak_bench_allocations).
void MeasureHeadlessFrames(benchmark::State& state, Engine::HeadlessDriver& driver);

// The main of a headless screen benchmark program: finds the content into `content` (when there
// is none it says where it looked, naming `program`, and exits 2 before any benchmark runs), then
// runs the benchmarks chosen on the command line; 1 on an argument the library does not know.
int RunScreenBenchmarks(int argc, char** argv, const char* program, std::filesystem::path& content);

}  // namespace BenchSupport
