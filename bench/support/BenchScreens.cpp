/*
 * Puts up the headless screens, runs a callback on them and takes them down again, so that a
 * benchmark times frames and not set-up. The merged texts go to a localization manager made inside
 * the main scene, which the scene's context offers for injection. RunScreenBenchmarks fills in the
 * content path first, because the benchmarks read it when they run.
 */
#include "bench/support/BenchScreens.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "bench/BenchContent.h"
#include "bench/support/AllocationCount.h"
#include "engine/core/IAudioDevice.h"
#include "engine/core/Injector.h"
#include "engine/core/MemoryDeviceSettings.h"
#include "engine/core/Scene.h"
#include "engine/ui/Tween.h"

namespace BenchSupport {

std::string MergedScreenTexts(const std::filesystem::path& contentDir) {
    nlohmann::json merged = {{"items", nlohmann::json::array()}};
    for (const char* file : {"title/localization.json", "title/localization_5.json"}) {
        std::ifstream in(contentDir / file);
        std::stringstream text;
        text << in.rdbuf();
        // A file that cannot be opened leaves the text empty, and parse throws on that. Items keep
        // file order, and duplicates are not filtered out.
        for (const auto& item : nlohmann::json::parse(text.str()).at("items")) merged["items"].push_back(item);
    }
    return merged.dump();
}

void WithHeadlessScreens(const std::filesystem::path& contentDir, const std::function<void(HeadlessScreens&)>& run) {
    Engine::SilentAudioDevice device;
    Engine::MemoryDeviceSettings settings;
    Audio::AudioManager audio(device, settings);
    Engine::HeadlessDisplay display;
    UI::MainSceneScreens screens;
    Localization::LocalizationManager* localization = nullptr;
    {
        // The inner block destroys the driver and the application before the display and the audio
        // manager, which are declared outside it.
        Engine::Application app;
        app.SetDisplay(&display);
        Engine::HeadlessDriver driver(app);
        const std::string texts = MergedScreenTexts(contentDir);
        app.Scenes().AddScene("Main", [&](Engine::Scene& scene) {
            // The pointer is still null here. The context holds a reference to it, so it sees the
            // manager made on the next line as long as SetContainer runs later.
            scene.CreateObject("Context").AddComponent<LocalizationContext>(localization);
            localization = &scene.CreateObject("Managers").AddComponent<Localization::LocalizationManager>(texts);
            screens = UI::AddMainSceneObjects(scene, UI::ScreensOptions{&audio, false});
            scene.CreateObject("Injector").AddComponent<Engine::InjectSceneOnAwake>();
        });
        UI::RegisterUIScene(app, UI::ScreensOptions{&audio, false});
        app.Boot(0);
        HeadlessScreens parts{app, driver, display, screens, audio};
        run(parts);
        app.Scenes().UnloadEverything();
    }
    Engine::UI::Tweens::KillAll();
}

void MeasureHeadlessFrames(benchmark::State& state, Engine::HeadlessDriver& driver) {
    long frames = 0;
    const long before = Allocations();
    for (auto _ : state) {
        driver.Frame();
        ++frames;
    }
    const long allocated = Allocations() - before;
    // 50 allocations over 200 frames are reported as 0.25; with no frames the result is 0 instead
    // of a division by zero.
    state.counters["allocs_per_frame"] =
        benchmark::Counter(frames > 0 ? static_cast<double>(allocated) / static_cast<double>(frames) : 0);
}

int RunScreenBenchmarks(int argc, char** argv, const char* program, std::filesystem::path& content) {
    content = RequireContent(program);
    benchmark::Initialize(&argc, argv);
    // Initialize has already taken out the flags it knows, so whatever is left is an error.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace BenchSupport
