/*
 * Builds a whole game-like screen and demands that, once warmed up, its frames allocate no memory.
 * The fixture combines layout groups, rich and best-fit text, a scroll view, buttons, an animation
 * and particles, so that their per-frame paths are measured together. The test performs a gesture
 * once uncounted to let buffers grow, then counts allocations over idle frames and over the same
 * gesture again. The gesture ends where it began, so both passes meet the same cards.
 */
#include <gtest/gtest.h>

#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/AllocationCounter.h"
#include "tests/engine/ui/UiFixture.h"

using namespace Engine::UI;

namespace EngineTest {
namespace {

// A screen as the game builds them: a top bar of currencies in a row, a list of 30 cards in a
// scroll view, a bottom bar of buttons, a half-faded popup over it, pulsing and bursting.
class SteadyFrameTest : public UiTest {
protected:
    void SetUp() override {
        Build([this](Engine::GameObject& root) {
            Engine::GameObject& safe = root.GetComponent<Canvas>()->CreateSafeArea();
            Engine::GameObject& top = CreateUIObject(safe, "CurrencyPanel");
            RectTransform& topRect = RectOf(top);
            // Anchored to both top corners with no extra width, the bar follows the width of its
            // parent and has a fixed height of 64.
            topRect.SetAnchors({0, 0}, {1, 0});
            topRect.SetPivot({0.5f, 0});
            topRect.SetSizeDelta({0, 64});
            top.AddComponent<Image>().SetColor({0x1E, 0x17, 0x26, 230});
            auto& row = top.AddComponent<HorizontalLayoutGroup>();
            row.SetSpacing(8);
            row.SetControlChildSize(true, true);
            row.SetChildForceExpand(true, true);
            for (const char* coin : {"gold", "rubies", "mana"}) {
                Engine::GameObject& c = CreateUIObject(top, coin);
                c.AddComponent<Image>().SetSprite(coin);
                Text& t = CreateUIObject(c, "Amount").AddComponent<Text>();
                // The colour tag makes the parser take part, and best fit below adds the search
                // for a size to the layout work.
                t.SetText("<color=#FFB347>12.5k</color>");
                t.SetBestFit(true);
            }
            Engine::GameObject& list = CreateUIObject(safe, "Cards");
            // The insets of 70 and 120 keep the list clear of the 64 high top bar and the 110 high
            // bottom bar.
            RectOf(list).Stretch({0, 70, 0, 120});
            view = &list.AddComponent<ScrollView>();
            Engine::GameObject& content = view->CreateContent();
            // CreateContent already supplies the vertical layout group, so it is fetched here and
            // not added.
            content.GetComponent<VerticalLayoutGroup>()->SetSpacing(6);
            // 30 cards of 90 with 29 gaps of 6 come to 2874 points, far more than fits on the
            // screen, so dragging has room to scroll.
            for (int i = 0; i < 30; ++i) {
                Engine::GameObject& card = CreateUIObject(content, "UIGoHCard");
                RectOf(card).PlaceTopLeft({0, 0}, {0, 90});
                Image& frame = card.AddComponent<Image>();
                frame.SetSprite("panel_frame");
                // The cards share one counter, so the test need not know which card lies under the
                // tap.
                card.AddComponent<Button>().OnClick.Add([this] { ++clicks; });
                Text& name = CreateUIObject(card, "Name").AddComponent<Text>();
                // Accented letters, a bold section and wrapping exercise multi-byte text, font
                // changes and line breaking.
                name.SetText("Puerta del <b>Averno</b> número " + std::to_string(i));
                name.SetWrap(true);
                Image& bar = CreateUIObject(card, "Corruption").AddComponent<Image>();
                bar.SetFill(FillMethod::Horizontal);
                bar.SetFillAmount(0.3f);
            }
            Engine::GameObject& bottom = CreateUIObject(safe, "BottomBar");
            RectOf(bottom).SetAnchors({0, 1}, {1, 1});
            // With the pivot on its bottom edge the bar grows upwards from the bottom of its
            // parent.
            RectOf(bottom).SetPivot({0.5f, 1});
            RectOf(bottom).SetSizeDelta({0, 110});
            bottom.AddComponent<HorizontalLayoutGroup>().SetControlChildSize(true, true);
            for (const char* name : {"HomeButton", "DemonsButton", "StoreButton"}) {
                Engine::GameObject& b = CreateUIObject(bottom, name);
                b.AddComponent<Image>().SetSprite("button");
                b.AddComponent<Button>();
                CreateUIObject(b, "Label").AddComponent<Text>().SetText(name);
            }
            Engine::GameObject& toggle = CreateUIObject(bottom, "MuteToggle");
            toggle.AddComponent<Image>();
            toggle.AddComponent<Toggle>();
            Engine::GameObject& popup = CreateUIObject(root, "Popup");
            popup.AddComponent<CanvasGroup>().SetAlpha(0.5f);
            popup.AddComponent<Image>().SetColor({0, 0, 0, 128});
            // The popup is created after the safe area and so lies above it. Without this its
            // image could take the taps meant for the cards.
            popup.GetComponent<CanvasGroup>()->SetBlocksRaycasts(false);
            Animator& pulse = popup.AddComponent<Animator>();
            // The scale rises to 1.05 at half a second and is back at 1 at the end, so the clip
            // repeats without a jump. It keeps the idle frames from being static.
            pulse.AddState("Idle", AnimationClip(1, true).Scale("", {{0, {1, 1}}, {0.5f, {1.05f, 1.05f}}, {1, {1, 1}}}));
            ParticleSystem& burst = CreateUIObject(popup, "Burst").AddComponent<ParticleSystem>();
            burst.SetCapacity(64);
            // Continuous emission gives the idle frames particles to create, move and draw.
            burst.Configure().rate = 20;
            burst.SetSprite("coin");
            burst.Play();
        });
    }
    ScrollView* view = nullptr;
    int clicks = 0;
};

TEST_F(SteadyFrameTest, LayingOutDrawingAndDispatchingAllocatesNothing) {
    // Warm up: every path once (buffers grow to their steady size, every card that will be
    // seen has been drawn once).
    view->SetInertia(false);
    // Moves by a fifth of the distance per frame, with one drawn frame for each step, then lifts
    // at the end point and lets 20 frames settle.
    auto drag = [this](float from, float by) {
        Down({270, from});
        driver.Frame();
        for (int i = 1; i <= 5; ++i) {
            Move({270, from + by * static_cast<float>(i) / 5});
            driver.Frame();
        }
        Up({270, from + by});
        driver.RunFrames(20);
    };
    // Scrolls 200 points forward, taps a card and scrolls the same distance back. The net movement
    // of zero matters, because a second pass must touch cards that the first has already drawn.
    auto scrollAndTap = [&] {
        drag(500, -200);
        Tap({270, 300});
        drag(300, 200);
    };
    scrollAndTap();
    // 60 frames are two seconds, so the pulse runs through its one-second clip twice before
    // counting starts.
    driver.RunFrames(60);
    // Guards against a hollow pass: a screen that drew almost nothing would also allocate nothing.
    ASSERT_GT(display.Recorder().Calls().size(), 40u);

    CountAllocations(true);
    driver.RunFrames(30);
    // Read while counting continues, so that a failure shows whether idle frames or the gesture
    // allocated. The assertions wait until counting is off.
    const long idle = Allocations();
    scrollAndTap();
    CountAllocations(false);
    EXPECT_EQ(idle, 0);
    EXPECT_EQ(Allocations(), 0);
    // One tap in the warm-up and one in the counted pass. The drags across the cards must not
    // count as clicks.
    EXPECT_EQ(clicks, 2);
    // With inertia off the two drags cancel exactly.
    EXPECT_FLOAT_EQ(view->ScrollPosition().y, 0);
}

}  // namespace
}  // namespace EngineTest
