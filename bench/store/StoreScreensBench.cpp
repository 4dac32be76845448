// The store's screens in the whole game on SDL's software renderer in offscreen mode, on the
// embedded backend (a SQLite file in a temporary data directory, the default content imported
// once before timing), art and sound included:
//   StoreTabFrame/W/H: one frame of the store screen on its longest tab, scrolled halfway, with
//       the status strip over it;
//   ChestOpeningFrame/W/H: one frame of the reward popup opening a chest: the chest shaking
//       open behind the first item it gave (a demon card), the rays turning, embers bursting
//       all the time.
// Each at W x H pixels: time per frame (goal at most 4 ms at 540x960) and heap allocations per
// frame, C++'s and SDL's, with the number of frames that allocated at all (goal: none but those
// of the game's periodic backend calls). Run it from anywhere: it finds the content as the
// other benchmarks do.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "apps/umbrak/WindowGame.h"
#include "bench/support/BenchGame.h"
#include "economy/store/EconomyManager.h"
#include "engine/core/Application.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/WidgetQuery.h"
#include "ui/screens/UIScreenManager.h"
#include "ui/screens/UIStoreScreen.h"
#include "ui/store/ChestRewardPopupStep.h"
#include "ui/store/RewardPopup.h"
#include "ui/store/StoreCard.h"
#include "ui/store/StoreScreenContents.h"
#include "ui/store/StoreTab.h"

namespace {

std::filesystem::path content;

UmbrakGame::WindowGameOptions Options(const std::string& deviceId, int width, int height, std::ostream& out) {
    return BenchSupport::GameBenchOptions(BenchSupport::BenchDataDir("store"), content, deviceId, width, height, out);
}

bool StoreReady() {
    auto* contents =
        Engine::Application::Current() != nullptr
            ? Engine::Application::Current()->Scenes().FindObjectOfType<UI::Detail::StoreScreenContents>(true)
            : nullptr;
    return contents != nullptr && contents->StoreLoaded() &&
           Engine::UI::WidgetQuery::Find(Engine::UI::WidgetFilter{"ButtonStore", "", 0, true}).has_value();
}

void Prepare() {
    std::ostringstream out;
    BenchSupport::PrepareOnce(Options("bench-prepare", 540, 960, out), StoreReady);
}

// The game up with its store filled and the terms accepted; null (and the state told) if not.
bool OpenGame(UmbrakGame::WindowGame& game, benchmark::State& state) {
    std::string error;
    if (!game.Open(&error) || !game.Game().RunUntil(StoreReady, 600)) {
        state.SkipWithError("the store never loaded");
        return false;
    }
    game.Game().RunFor(0.5);
    Engine::UI::WidgetQuery::Tap(Engine::UI::WidgetFilter{"ButtonAccept", "", 0, true});
    game.Game().RunFor(0.5);
    return true;
}

void Measure(benchmark::State& state, UmbrakGame::WindowGame& game) {
    auto& driver = game.Game().Driver();
    BenchSupport::MeasureSteadyFrames(state, driver);
}

void StoreTabFrame(benchmark::State& state) {
    Prepare();
    std::ostringstream out;
    UmbrakGame::WindowGame game(
        Options("bench-store", static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), out));
    if (!OpenGame(game, state)) return;
    auto& app = game.Game().App();
    auto* contents = app.Scenes().FindObjectOfType<UI::Detail::StoreScreenContents>(true);
    auto* manager = app.Scenes().FindObjectOfType<UI::UIScreenManager>();
    UI::StoreTabs longest = UI::StoreTabs::DailyDeal;
    for (UI::StoreTabs tab :
         {UI::StoreTabs::SpecialOffers, UI::StoreTabs::Chests, UI::StoreTabs::Rubies, UI::StoreTabs::Gold})
        if (contents->Tab(tab)->StoreCards().size() > contents->Tab(longest)->StoreCards().size()) longest = tab;
    manager->SetStoreScreen(manager->storeScreen, longest);
    game.Game().RunFor(1);
    contents->Tab(longest)->scrollView->SetNormalizedPosition({0, 0.5f});
    game.Game().RunFor(2);  // warm-up: every text and sprite drawn once
    state.counters["cards"] = static_cast<double>(contents->Tab(longest)->StoreCards().size());
    Measure(state, game);
}
BENCHMARK(StoreTabFrame)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond)->MinTime(2.0);

void ChestOpeningFrame(benchmark::State& state) {
    Prepare();
    std::ostringstream out;
    UmbrakGame::WindowGame game(
        Options("bench-chest", static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), out));
    if (!OpenGame(game, state)) return;
    auto& app = game.Game().App();
    auto* economy = app.Scenes().FindObjectOfType<Economy::EconomyManager>();
    auto* popup = UI::RewardPopup::Instance();
    if (economy == nullptr || popup == nullptr) {
        state.SkipWithError("no reward popup");
        return;
    }
    // A chest grant as its purchase answers: the chest, then what it gave.
    Economy::PurchaseResults grant;
    grant.parentItem = Economy::StoreItemObject("chest_2_0", economy, economy->DataManager());
    grant.bundledContents.push_back(grant.parentItem);
    for (const char* id : {"demoncard_3", "demoncard_5", "go_0_200", "demoncard_1"})
        grant.bundledContents.emplace_back(id, economy, economy->DataManager());
    UI::RewardPopup::Show(grant);
    game.Game().RunFor(1);
    Engine::UI::WidgetQuery::Tap(Engine::UI::WidgetFilter{"ButtonOpenChest", "", 0, true});
    game.Game().RunFor(0.5);
    // Embers all the time, behind and over the card that came out.
    auto* chest = popup->chestRewardPopup;
    for (Engine::UI::ParticleSystem* embers : {chest->celebration, chest->demonRewardStep->celebration}) {
        embers->Configure().rate = 60;
        embers->Play();
    }
    game.Game().RunFor(3);
    state.counters["particles"] =
        static_cast<double>(chest->celebration->AliveCount() + chest->demonRewardStep->celebration->AliveCount());
    Measure(state, game);
}
BENCHMARK(ChestOpeningFrame)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    return BenchSupport::RunGameBenchmarks(argc, argv, "store_screens_bench", content,
                                           BenchSupport::BenchDataDir("store"));
}
