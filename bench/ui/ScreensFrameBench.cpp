// One headless frame of the screens as a player sees them most: the home screen over the map,
// the currency panel and level strip, an open message popup and 300 reward particles in flight
// to the gold counter (emitted continuously, so 300 are always flying), on the headless display
// (layout, pointer dispatch and drawing into its recorder; no pixels). Reports the time per
// frame and the heap allocations per steady frame (goal: 0).
// The screens' texts come from the default content, found wherever the program starts
// (bench/BenchContent.h).
#include <benchmark/benchmark.h>

#include <cstdlib>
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
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/Tween.h"
#include "ui/screens/CurrenciesPanel.h"
#include "ui/screens/CurrencyRewardParticles.h"
#include "ui/screens/CurrencySource.h"
#include "ui/screens/KeyartPopup.h"
#include "ui/screens/UIMessageManager.h"
#include "ui/screens/UIScene.h"
#include "ui/screens/UIScreenManager.h"

namespace {

std::filesystem::path contentDir;

class SteadyBalances final : public UI::ICurrencySource {
public:
    int Gold() const override { return 12500; }
    int Ruby() const override { return 340; }
    int Mana() const override { return 870; }
    int ManaCap() const override { return 1000; }
    int ManaRate() const override { return 5; }
    int ManaSecondsBetween() const override { return 60; }
    int Souls() const override { return 1234567; }
    void SpendMana(int) override {}
};

void HomeScreenFrame(benchmark::State& state) {
    SteadyBalances balances;
    BenchSupport::WithHeadlessScreens(contentDir, [&](BenchSupport::HeadlessScreens& parts) {
        auto& app = parts.App;
        auto& driver = parts.Driver;
        auto& screens = parts.Screens;
        for (int i = 0; i < 4; ++i) screens.keyart->AddStep();
        driver.RunFor(2);

        auto* panel = app.Scenes().FindObjectOfType<UI::CurrenciesPanel>();
        panel->SetSource(&balances);
        screens.messages->DisplayMessage("screen_comingSoon", true);
        auto& effect =
            UI::BuildRewardEffect(*app.Scenes().FindLoadedScene(UI::UISceneName)->FindRoot("UICanvas"), panel, 400);
        effect.Inject(&parts.Audio);
        driver.Frame();
        auto& particles = *effect.particleSystem;
        particles.Configure().lifetime = {1, 1};
        particles.Configure().rate = 300;
        particles.AttractTo(panel->goldPosition);
        particles.Play();
        // Warm-up: the pool full, every text laid out, every buffer at its size.
        driver.RunFor(3);

        BenchSupport::MeasureHeadlessFrames(state, driver);
        state.counters["particles"] = benchmark::Counter(static_cast<double>(particles.AliveCount()));
        state.counters["draw_calls"] = benchmark::Counter(static_cast<double>(parts.Display.Recorder().Calls().size()));
    });
}
BENCHMARK(HomeScreenFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return BenchSupport::RunScreenBenchmarks(argc, argv, "ui_bench", contentDir);
}
