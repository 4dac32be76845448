/*
 * Drives a scroll view and a recycling list with injected fingers and wheel turns, then reads
 * scroll positions, widget rectangles and recorded draw calls. Scroll positions run from 0 at the
 * start of the content down to negative values at its end, so scrolling forward makes y smaller.
 * Input is queued by the helpers and takes effect when a frame runs, which is why frames separate
 * the injections from the checks. The list test builds its own scene with a thousand rows to show
 * that a small pool serves them all.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetQuery.h"
#include "tests/engine/ui/UiFixture.h"

using namespace Engine::UI;

namespace EngineTest {
namespace {

class ScrollViewTest : public UiTest {
protected:
    // A 300x400 view at the top-left over 20 rows of 60 (1200 high: 800 to scroll).
    void SetUp() override {
        Build([this](Engine::GameObject& root) {
            Engine::GameObject& v = CreateUIObject(root, "List");
            RectOf(v).PlaceTopLeft({0, 0}, {300, 400});
            v.AddComponent<Image>();
            view = &v.AddComponent<ScrollView>();
            Engine::GameObject& content = view->CreateContent();
            for (int i = 0; i < 20; ++i) {
                Engine::GameObject& row = CreateUIObject(content, "Row" + std::to_string(i));
                // The position and the zero width are left to the content's layout, which stacks
                // the rows: row i starts at 60 * i.
                RectOf(row).PlaceTopLeft({0, 0}, {0, 60});
                row.AddComponent<Image>().SetSprite("row");
            }
        });
    }
    // One finger from `from` moving `step` per frame for `frames` frames, then lifted.
    void Fling(Vec2 from, Vec2 step, int frames) {
        // The press gets a frame of its own, so the drag starts from a known point. At 30 frames
        // per second a step of 20 points is a finger speed of 600 points per second.
        Down(from);
        driver.Frame();
        Vec2 p = from;
        for (int i = 0; i < frames; ++i) {
            p = p + step;
            Move(p);
            driver.Frame();
        }
        // Lifted where the last move ended, so the release adds no distance.
        Up(p);
        driver.Frame();
    }
    // Counts the sprite calls of the last frame. The rows are the widgets given a sprite here, so
    // this is the number of rows that were not culled.
    int RowsDrawn() {
        int n = 0;
        for (const auto& c : display.Recorder().Calls())
            if (c.kind == Engine::HeadlessRenderer::Call::Kind::Sprite) ++n;
        return n;
    }
    ScrollView* view = nullptr;
};

TEST_F(ScrollViewTest, ContentFollowsTheFingerAndOnlyVisibleRowsAreDrawn) {
    EXPECT_FLOAT_EQ(view->Content()->WorldRect().h, 1200);
    // View height less content height: 400 - 1200 = -800. The width leaves nothing to scroll.
    EXPECT_EQ(view->MinScroll(), (Vec2{0, -800}));
    EXPECT_EQ(RowsDrawn(), 7);  // rows 0..6 (the 7th half in view)
    // Without inertia the content stays exactly where the finger leaves it, so the position after
    // the release can be compared exactly.
    view->SetInertia(false);
    Down({150, 300});
    driver.Frame();
    // Two moves within one frame must both count: from 300 to 100 is 200 points.
    Move({150, 250});
    Move({150, 100});
    driver.Frame();
    EXPECT_TRUE(view->IsDragging());
    EXPECT_FLOAT_EQ(view->ScrollPosition().y, -200);
    EXPECT_EQ(view->ScrollPosition().x, 0);  // not a horizontal view
    // Row 4 starts at 240 in the content, and 240 - 200 = 40.
    EXPECT_FLOAT_EQ(view->Content()->Object().Child(4).GetComponent<RectTransform>()->WorldRect().y, 40);
    // The view now covers 200 to 600 of the content. Row 10 starts exactly at 600 and is not
    // drawn.
    EXPECT_EQ(RowsDrawn(), 7);  // rows 3..9
    const auto& calls = display.Recorder().Calls();
    bool clipped = false;
    for (const auto& c : calls) clipped = clipped || c.kind == Engine::HeadlessRenderer::Call::Kind::PushClip;
    EXPECT_TRUE(clipped);
    Up({150, 100});
    driver.RunFrames(10);
    EXPECT_FLOAT_EQ(view->ScrollPosition().y, -200);
}

TEST_F(ScrollViewTest, AFlingCoastsSlowerAndSlowerAndStopsInsideTheEnds) {
    Fling({150, 380}, {0, -20}, 5);  // 600 points per second upwards
    const float released = view->ScrollPosition().y;
    // Five steps of 20. No distance is lost to a drag threshold and the release frame does not
    // coast yet.
    EXPECT_FLOAT_EQ(released, -100);
    EXPECT_LT(view->Velocity().y, -300);
    // Samples at equal intervals of 3 frames, so the differences between them compare speeds
    // directly.
    driver.RunFrames(3);
    const float a = view->ScrollPosition().y;
    driver.RunFrames(3);
    const float b = view->ScrollPosition().y;
    driver.RunFrames(3);
    const float c = view->ScrollPosition().y;
    EXPECT_LT(a, released);
    EXPECT_LT(b, a);
    EXPECT_LT(c - b, 0);
    // Both differences are negative, so the greater one is the shorter distance.
    EXPECT_GT(c - b, b - a);  // slowing down
    driver.RunFor(10);
    // An exact comparison: the velocity has to end at zero, not merely become very small.
    EXPECT_EQ(view->Velocity().y, 0);
    EXPECT_LE(view->ScrollPosition().y, 0);
    EXPECT_GE(view->ScrollPosition().y, -800);
}

TEST_F(ScrollViewTest, PastTheEndsItStretchesLessThanTheFingerAndSpringsBack) {
    Down({150, 100});
    driver.Frame();
    Move({150, 300});
    driver.Frame();
    const float over = view->ScrollPosition().y;
    // The finger went 200 points past the start, and the content may follow by only part of that.
    EXPECT_GT(over, 50);
    EXPECT_LT(over, 150);
    Up({150, 300});
    driver.Frame();
    driver.RunFor(1.0);
    EXPECT_NEAR(view->ScrollPosition().y, 0, 0.01);
    EXPECT_EQ(view->Velocity().y, 0);

    // The far end springs back to the last row.
    view->SetScrollPosition({0, -800});
    // From the far end, two steps of 100 pull 200 points beyond it. The view must still be past
    // the end in the release frame before it springs back.
    Fling({150, 300}, {0, -100}, 2);
    EXPECT_LT(view->ScrollPosition().y, -800);
    driver.RunFor(2.0);
    EXPECT_NEAR(view->ScrollPosition().y, -800, 0.01);
}

TEST_F(ScrollViewTest, TheWheelScrollsOnlyOverTheView) {
    display.PointerInput().InjectWheel({150, 200}, {0, -2});
    driver.Frame();
    // Two notches move 80 points, 40 each.
    EXPECT_FLOAT_EQ(view->ScrollPosition().y, -80);
    // x 450 lies to the right of the 300 wide view, so the position must not change.
    display.PointerInput().InjectWheel({450, 200}, {0, -2});
    driver.Frame();
    EXPECT_FLOAT_EQ(view->ScrollPosition().y, -80);
    // 50 notches would go far past the start. The wheel stops at the limit and does not stretch
    // like a finger drag.
    display.PointerInput().InjectWheel({150, 200}, {0, 50});
    driver.Frame();
    EXPECT_FLOAT_EQ(view->ScrollPosition().y, 0);
    // Normalized y runs from 0 at the start to 1 at the far end.
    view->SetNormalizedPosition({0, 1});
    EXPECT_FLOAT_EQ(view->ScrollPosition().y, -800);
}

TEST_F(UiTest, RecyclingListBindsOnlyTheRowsInView) {
    RecyclingList* list = nullptr;
    ScrollView* view = nullptr;
    int binds = 0;
    Build([&](Engine::GameObject& root) {
        Engine::GameObject& v = CreateUIObject(root, "Leaderboard");
        RectOf(v).PlaceTopLeft({0, 100}, {300, 400});
        v.AddComponent<Image>();
        view = &v.AddComponent<ScrollView>();
        list = &v.AddComponent<RecyclingList>();
    });
    // Rows are 50 high without spacing. The first callback builds a row's widgets, the second
    // fills them for an index and may run again on the same row object, so it must set whatever
    // depends on the index.
    list->Setup(
        *view, 50, 0,
        [](Engine::GameObject& row) {
            row.AddComponent<Image>();
            CreateUIObject(row, "Label").AddComponent<Text>();
        },
        [&binds](Engine::GameObject& row, int index) {
            ++binds;
            row.FindChild("Label")->GetComponent<Text>()->SetText("Player " + std::to_string(index));
        });
    list->SetRowCount(1000);
    driver.Frame();
    // Eight rows fill the 400 high view; the pool holds two more, enough for rows cut at both
    // edges.
    EXPECT_EQ(list->PoolSize(), 10u);
    EXPECT_FLOAT_EQ(view->Content()->WorldRect().h, 50000);
    ASSERT_NE(list->RowFor(3), nullptr);
    EXPECT_EQ(list->RowFor(3)->FindChild("Label")->GetComponent<Text>()->ShownText(), "Player 3");

    // 25010 / 50 = 500.2, so row 500 is first with 10 points of it already above the view.
    view->SetScrollPosition({0, -25010});
    driver.Frame();
    EXPECT_EQ(list->FirstVisibleIndex(), 500);
    const auto row = WidgetQuery::Find({"", "Player 503", 0, false});
    ASSERT_TRUE(row.has_value());
    EXPECT_FLOAT_EQ(row->rect.y, 100 + 3 * 50 - 10);
    // The row objects that showed the first entries have been bound to other indices.
    EXPECT_FALSE(WidgetQuery::Find({"", "Player 3", 0, false}).has_value());

    // One row further: only the row that came into view is bound again.
    const int before = binds;
    view->SetScrollPosition({0, -25060});
    driver.Frame();
    EXPECT_EQ(binds - before, 1);
    EXPECT_EQ(list->FirstVisibleIndex(), 501);

    // The view is still far down the list when the content shrinks to 150 points. The frame must
    // bring it back to where the remaining rows are bound.
    list->SetRowCount(3);
    driver.Frame();
    EXPECT_NE(list->RowFor(2), nullptr);
    EXPECT_EQ(list->RowFor(3), nullptr);
}

}  // namespace
}  // namespace EngineTest
