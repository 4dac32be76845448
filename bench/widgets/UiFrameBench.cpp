// The UI step of one frame over a screen the size of a busy game screen: a scroll view of
// cards (image, two texts, a bar, a button each) under a top bar, on the headless display.
//   BM_SteadyFrame   nothing changed: dispatch and draw only
//   BM_RelayoutFrame something changed: a full layout pass, then draw
//   BM_ScrollFrame   a finger drags the list: layout every frame, culled draw
// Run: build/dev/bench/widgets/widgets_bench (taskset -c 0-1 for stable numbers).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Application.h"
#include "engine/headless/HeadlessDisplay.h"
#include "engine/headless/HeadlessDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

using namespace Engine::UI;

namespace {

// One booted screen with the given number of cards, built anew by each benchmark outside its timed
// loop. The driver is constructed from app, so app must stay declared before it.
struct Screen {
    Engine::Application app;
    Engine::HeadlessDriver driver{app, 1.0 / 30.0};
    Engine::HeadlessDisplay display;
    ScrollView* view = nullptr;

    explicit Screen(int cards) {
        app.SetDisplay(&display);
        app.Scenes().AddScene("ui", [this, cards](Engine::Scene& scene) {
            Engine::GameObject& root = scene.CreateObject("Canvas");
            root.AddComponent<Canvas>();
            Engine::GameObject& safe = root.GetComponent<Canvas>()->CreateSafeArea();
            Engine::GameObject& top = CreateUIObject(safe, "CurrencyPanel");
            RectOf(top).SetAnchors({0, 0}, {1, 0});
            RectOf(top).SetPivot({0.5f, 0});
            RectOf(top).SetSizeDelta({0, 64});
            top.AddComponent<Image>();
            top.AddComponent<HorizontalLayoutGroup>().SetControlChildSize(true, true);
            for (int i = 0; i < 4; ++i) CreateUIObject(top, "Coin").AddComponent<Text>().SetText("12.5k");
            Engine::GameObject& list = CreateUIObject(safe, "List");
            RectOf(list).Stretch({0, 70, 0, 0});
            view = &list.AddComponent<ScrollView>();
            Engine::GameObject& content = view->CreateContent();
            // A card is four objects but five widgets, because the card itself holds both an image
            // and a button: 64 cards make 320.
            for (int i = 0; i < cards; ++i) {
                Engine::GameObject& card = CreateUIObject(content, "Card");
                RectOf(card).PlaceTopLeft({0, 0}, {0, 90});
                card.AddComponent<Image>().SetSprite("panel_frame");
                card.AddComponent<Button>();
                Engine::GameObject& name = CreateUIObject(card, "Name");
                // The insets cut the 90-unit card height into bands that do not overlap: the name
                // gets 90 - 8 - 40 = 42, the stats 90 - 50 - 8 = 32 and the bar 90 - 84 - 2 = 4.
                RectOf(name).Stretch({10, 8, 10, 40});
                name.AddComponent<Text>().SetText("Puerta del <b>Averno</b> " + std::to_string(i));
                Engine::GameObject& stats = CreateUIObject(card, "Stats");
                RectOf(stats).Stretch({10, 50, 10, 8});
                stats.AddComponent<Text>().SetText("<color=#6BCB5B>1.2M</color> / 3.4M");
                Engine::GameObject& bar = CreateUIObject(card, "Bar");
                RectOf(bar).Stretch({10, 84, 10, 2});
                bar.AddComponent<Image>().SetFill(FillMethod::Horizontal);
            }
        });
        app.Boot(0);
        // These frames run before timing, so that the first layout is not charged to the
        // benchmark's first iteration.
        driver.RunFrames(3);
    }
    // Members are destroyed in reverse order, the display before app, so app must let go of the
    // display first.
    ~Screen() { app.SetDisplay(nullptr); }
};

void BM_SteadyFrame(benchmark::State& state) {
    Screen screen(static_cast<int>(state.range(0)));
    for (auto _ : state) screen.driver.Frame();
    state.counters["draw_calls"] = static_cast<double>(screen.display.Recorder().Calls().size());
}

void BM_RelayoutFrame(benchmark::State& state) {
    Screen screen(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // The mark is set again for every frame; set once before the loop, it would leave the
        // later iterations measuring steady frames.
        UISystem::MarkLayoutDirty();
        screen.driver.Frame();
    }
}

void BM_ScrollFrame(benchmark::State& state) {
    Screen screen(static_cast<int>(state.range(0)));
    screen.view->SetInertia(false);
    auto& pointer = screen.display.PointerInput();
    // The finger goes down once, before timing, and is not lifted, so the moves below continue one
    // drag.
    pointer.Inject({PointerEvent::Kind::Down, 1, {270, 800}});
    screen.driver.Frame();
    float y = 800;
    float step = -3;
    for (auto _ : state) {
        y += step;
        // Turns the drag round once it passes a bound: from 800 in steps of 3, y reaches 200, then
        // 197, where step becomes 3, and it turns again at 803. The next value is back within the
        // bounds, so step does not flip twice in a row.
        if (y < 200 || y > 800) step = -step;
        pointer.Inject({PointerEvent::Kind::Move, 1, {270, y}});
        screen.driver.Frame();
    }
}

}  // namespace

// 640 cards are 3,200 widgets.
BENCHMARK(BM_SteadyFrame)->Arg(64)->Arg(640)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RelayoutFrame)->Arg(64)->Arg(640)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScrollFrame)->Arg(64)->Arg(640)->Unit(benchmark::kMicrosecond);
// The macro supplies main: the screen builds its own texts, so there is no content folder to find
// first.
BENCHMARK_MAIN();
