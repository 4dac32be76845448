/*
 * Checks where layout puts rectangles: anchors and pivots, the safe area, scale and offset, and
 * the groups and fitters that place children. Each tree is laid out by the time Build returns, so
 * first results can be read straight away; after a later change driver.Frame() has to run before
 * the rectangles are read. Coordinates start at the top left and y grows downwards. WorldRect
 * gives the final place on screen, LocalRect the one inside the parent before scale and offset.
 */
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

using namespace Engine::UI;

namespace EngineTest {
namespace {

// Compares field by field with gtest's float tolerance, so rounding in anchor and scale sums
// doesn't fail a test. It also names the field that differs.
void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.w, expected.w);
    EXPECT_FLOAT_EQ(actual.h, expected.h);
}

// The order of the fields matters: the cases below fill them by position.
struct AnchorCase {
    const char* what;
    Vec2 screen;
    // Anchors are fractions of the parent. The size is added to the span between them, and the
    // position moves the pivot away from its anchor point. For the half-width column that is 720 x
    // 0.5 - 20 = 340 wide, with its left edge at 0 + 10 = 10.
    Vec2 anchorMin, anchorMax, pivot, position, size;
    Rect expected;
};

class AnchorTest : public UiTest, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(AnchorTest, PlacesTheRectInsideTheScreen) {
    const AnchorCase& c = GetParam();
    // Set before Build so that the first layout already uses this screen.
    display.SetLogicalSize(c.screen);
    RectTransform* rect = nullptr;
    Build([&rect, &c](Engine::GameObject& root) {
        rect = &RectOf(CreateUIObject(root, "Panel"));
        rect->SetAnchors(c.anchorMin, c.anchorMax);
        rect->SetPivot(c.pivot);
        rect->SetSizeDelta(c.size);
        rect->SetAnchoredPosition(c.position);
    });
    ExpectRect(rect->WorldRect(), c.expected);
}

// Two cases traced: the badge has its right edge at 540 - 10 = 530 and its left at 530 - 64 = 466.
// The margins case is 540 - 40 = 500 wide and 1170 - 100 = 1070 high, and its centred pivot splits
// the margins into 20 and 50 a side. Names are built from the index because gtest accepts only
// letters, digits and underscores there, which the descriptions don't keep to.
INSTANTIATE_TEST_SUITE_P(
    Sizes, AnchorTest,
    ::testing::Values(
        AnchorCase{"full stretch 9:16", {540, 960}, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 540, 960}},
        AnchorCase{"full stretch 9:19.5", {540, 1170}, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 540, 1170}},
        AnchorCase{"bottom bar, stretch width", {540, 1170}, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 120}, {0, 1050, 540, 120}},
        AnchorCase{"bottom bar on a tablet", {720, 960}, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 120}, {0, 840, 720, 120}},
        AnchorCase{"centred box", {720, 960}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {260, 430, 200, 100}},
        AnchorCase{"top-right badge, pivot top-right", {540, 960}, {1, 0}, {1, 0}, {1, 0}, {-10, 20}, {64, 64}, {466, 20, 64, 64}},
        AnchorCase{"stretch with margins from size delta", {540, 1170}, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -100}, {20, 50, 500, 1070}},
        AnchorCase{"half-width column, pivot left", {720, 960}, {0, 0}, {0.5f, 1}, {0, 0.5f}, {10, 0}, {-20, 0}, {10, 0, 340, 960}}),
    [](const ::testing::TestParamInfo<AnchorCase>& info) { return "Case" + std::to_string(info.index); });

TEST_F(UiTest, SafeAreaChildKeepsClearOfTheNotchAndFollowsAResize) {
    display.SetLogicalSize({540, 1170});
    // Leaves 44 points free at the top and 1170 - 44 - 1092 = 34 at the bottom.
    display.SetSafeArea({0, 44, 540, 1092});
    RectTransform* bar = nullptr;
    Engine::GameObject* safe = nullptr;
    Build([&](Engine::GameObject& root) {
        safe = &root.GetComponent<Canvas>()->CreateSafeArea();
        bar = &RectOf(CreateUIObject(*safe, "TopBar"));
        // Stretches across the safe area's width and hangs from its top edge, so the bar moves
        // with its parent and not with the screen.
        bar->SetAnchors({0, 0}, {1, 0});
        bar->SetPivot({0.5f, 0});
        bar->SetSizeDelta({0, 80});
    });
    ExpectRect(RectOf(*safe).WorldRect(), {0, 44, 540, 1092});
    ExpectRect(bar->WorldRect(), {0, 44, 540, 80});
    // A new size also brings the safe area back to the whole screen: the bar moves up to y 0 with
    // no call to SetSafeArea.
    display.SetLogicalSize({720, 960});
    driver.Frame();
    ExpectRect(bar->WorldRect(), {0, 0, 720, 80});
}

TEST_F(UiTest, PositionOffsetAndScaleCarryToChildrenWithoutMovingTheLayout) {
    RectTransform* panel = nullptr;
    RectTransform* child = nullptr;
    Build([&](Engine::GameObject& root) {
        Engine::GameObject& p = CreateUIObject(root, "Panel");
        panel = &RectOf(p);
        panel->PlaceTopLeft({100, 100}, {200, 200});
        child = &RectOf(CreateUIObject(p, "Child"));
        child->PlaceTopLeft({0, 0}, {100, 50});
    });
    panel->SetScale(0.5f);
    panel->SetPositionOffset({10, 20});
    driver.Frame();
    // Scaled about the panel's pivot (its top-left corner), then moved.
    ExpectRect(panel->WorldRect(), {110, 120, 100, 100});
    // The child inherits both: 100x50 is halved to 50x25, and its corner moves along with the
    // panel's.
    ExpectRect(child->WorldRect(), {110, 120, 50, 25});
    panel->SetPivot({0.5f, 0.5f});
    // States the corners again after the pivot change, so the unscaled rect is 100 to 300 on both
    // axes. Halved about (200, 200) it starts at 150, and the offset (10, 20) brings it to (160,
    // 170).
    panel->SetOffsets({100, 100}, {300, 300});
    driver.Frame();
    // About its centre (200, 200).
    ExpectRect(panel->WorldRect(), {160, 170, 100, 100});
    // The layout rect keeps its full size and place. Scale and offset show only in the world
    // values.
    ExpectRect(child->LocalRect(), {100, 100, 100, 50});
    EXPECT_EQ(child->WorldScale(), (Vec2{0.5f, 0.5f}));
}

// Counts layout passes over its object.
class PassCounter final : public Engine::Component, public ISelfLayout {
public:
    // Leaves the rect alone, so that counting a pass can't cause another one.
    void FitSelf(RectTransform&) override { ++passes; }
    int passes = 0;
};

TEST_F(UiTest, LayoutRunsOnlyAfterAChange) {
    PassCounter* counter = nullptr;
    RectTransform* rect = nullptr;
    Build([&](Engine::GameObject& root) {
        Engine::GameObject& o = CreateUIObject(root, "Counted");
        rect = &RectOf(o);
        counter = &o.AddComponent<PassCounter>();
    });
    driver.RunFrames(3);
    // Later counts are compared with this one, so the test doesn't depend on how many passes the
    // first layout needs.
    const int settled = counter->passes;
    driver.RunFrames(10);
    EXPECT_EQ(counter->passes, settled);
    rect->SetSizeDelta({10, 10});
    driver.Frame();
    EXPECT_GT(counter->passes, settled);
    const int afterChange = counter->passes;
    // Nothing in this tree uses the safe area, but a change to the display still has to trigger a
    // pass.
    display.SetSafeArea({0, 20, 540, 940});
    driver.Frame();
    EXPECT_GT(counter->passes, afterChange);
}

class GroupTest : public UiTest {
protected:
    // A 300x400 panel at (20, 40) with three children of 100x50, 100x80 and 100x30.
    template <typename G>
    G& Make(std::vector<RectTransform*>& children) {
        G* group = nullptr;
        Build([&](Engine::GameObject& root) {
            Engine::GameObject& panel = CreateUIObject(root, "Panel");
            RectOf(panel).PlaceTopLeft({20, 40}, {300, 400});
            group = &panel.AddComponent<G>();
            const Vec2 sizes[] = {{100, 50}, {100, 80}, {100, 30}};
            for (Vec2 s : sizes) {
                RectTransform& c = RectOf(CreateUIObject(panel, "Item"));
                // All three start on the same spot, so any distance between them later is the
                // group's work.
                c.PlaceTopLeft({0, 0}, s);
                children.push_back(&c);
            }
        });
        return *group;
    }
};

TEST_F(GroupTest, VerticalStacksWithPaddingSpacingAndAlignment) {
    std::vector<RectTransform*> c;
    auto& group = Make<VerticalLayoutGroup>(c);
    group.SetPadding({10, 5, 10, 5});
    group.SetSpacing(4);
    group.SetChildAlignment(TextAnchor::UpperCenter);
    driver.Frame();
    // The inner width is 300 - 20 = 280, so x = 20 + 10 + (280 - 100) / 2 = 120. The tops follow
    // from padding and spacing: 40 + 5 = 45, then 45 + 50 + 4 = 99, then 99 + 80 + 4 = 183.
    ExpectRect(c[0]->WorldRect(), {120, 45, 100, 50});
    ExpectRect(c[1]->WorldRect(), {120, 99, 100, 80});
    ExpectRect(c[2]->WorldRect(), {120, 183, 100, 30});

    group.SetChildAlignment(TextAnchor::LowerRight);
    driver.Frame();
    // Block of 50+80+30+8 = 168 ends at the inner bottom 435.
    ExpectRect(c[0]->WorldRect(), {210, 267, 100, 50});
    ExpectRect(c[2]->WorldRect(), {210, 405, 100, 30});
}

TEST_F(GroupTest, VerticalControlAndExpandShareTheRoomLeft) {
    std::vector<RectTransform*> c;
    auto& group = Make<VerticalLayoutGroup>(c);
    // Control lets the group set the children's sizes, and expand hands out the spare room. Each
    // child keeps its own height as the base, so the first gets 50 + 80 = 130.
    group.SetControlChildSize(true, true);
    group.SetChildForceExpand(true, true);
    driver.Frame();
    // 400 - 160 = 240 more, 80 each; width the whole 300.
    ExpectRect(c[0]->WorldRect(), {20, 40, 300, 130});
    ExpectRect(c[1]->WorldRect(), {20, 170, 300, 160});
    ExpectRect(c[2]->WorldRect(), {20, 330, 300, 110});
    // A flexible child takes all of it.
    c[1]->Object().AddComponent<LayoutElement>().SetFlexibleSize({-1, 1});
    driver.Frame();
    ExpectRect(c[0]->WorldRect(), {20, 40, 300, 50});
    ExpectRect(c[1]->WorldRect(), {20, 90, 300, 320});
}

TEST_F(GroupTest, HorizontalSkipsInactiveAndIgnoringChildren) {
    std::vector<RectTransform*> c;
    auto& group = Make<HorizontalLayoutGroup>(c);
    group.SetSpacing(10);
    group.SetChildAlignment(TextAnchor::MiddleLeft);
    // An inactive child leaves no gap and no spacing, so the second item starts at the panel's
    // left edge. Each item is centred by its own height: 40 + (400 - 80) / 2 = 200 and 40 + (400 -
    // 30) / 2 = 225.
    c[0]->Object().SetActive(false);
    driver.Frame();
    ExpectRect(c[1]->WorldRect(), {20, 200, 100, 80});
    ExpectRect(c[2]->WorldRect(), {130, 225, 100, 30});
    // The item stays active but gives up its slot, so the last one moves from 130 to 20.
    c[1]->SetIgnoreLayout(true);
    driver.Frame();
    ExpectRect(c[2]->WorldRect(), {20, 225, 100, 30});
}

TEST_F(GroupTest, GridFillsRowsAndAFitterSizesTheContent) {
    std::vector<RectTransform*> c;
    auto& grid = Make<GridLayoutGroup>(c);
    grid.SetCellSize({90, 60});
    grid.SetSpacing({15, 10});
    driver.Frame();
    // Three columns fit in 300 (90+15+90+15+90 = 300).
    ExpectRect(c[0]->WorldRect(), {20, 40, 90, 60});
    ExpectRect(c[2]->WorldRect(), {230, 40, 90, 60});
    // With two columns the third item wraps to the second row, at y = 40 + 60 + 10 = 110.
    grid.SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount, 2);
    auto& fitter = grid.Object().AddComponent<ContentSizeFitter>();
    // Only the height is fitted: two rows and one gap, 60 + 10 + 60 = 130, in place of the panel's
    // 400.
    fitter.SetFit(ContentSizeFitter::Fit::Unconstrained, ContentSizeFitter::Fit::PreferredSize);
    driver.Frame();
    ExpectRect(c[2]->WorldRect(), {20, 110, 90, 60});
    EXPECT_FLOAT_EQ(RectOf(grid.Object()).WorldRect().h, 130);
}

TEST_F(UiTest, FittedColumnOfWrappedTextGrowsWithItsLines) {
    RectTransform* column = nullptr;
    Text* text = nullptr;
    Build([&](Engine::GameObject& root) {
        Engine::GameObject& col = CreateUIObject(root, "Column");
        column = &RectOf(col);
        column->SetAnchors({0, 0}, {0, 0});
        column->SetPivot({0, 0});
        // The height starts at 0, so the height read later comes from the fitter alone.
        column->SetOffsets({0, 0}, {200, 0});
        auto& group = col.AddComponent<VerticalLayoutGroup>();
        group.SetControlChildSize(true, true);
        // The text takes the full column width, which it needs to know where to wrap. Its height
        // isn't stretched, so the column can shrink to the lines.
        group.SetChildForceExpand(true, false);
        col.AddComponent<ContentSizeFitter>();
        text = &CreateUIObject(col, "Body").AddComponent<Text>();
        text->SetFontSize(20);
        // 10 points a character: 20 characters a line.
        text->SetText("aaaa bbbb cccc dddd eeee ffff gggg");
    });
    EXPECT_FLOAT_EQ(column->WorldRect().h, 48);  // two lines of 24
    // Four words and their spaces take 19 of the 20 characters, so ten words break into 4 + 4 + 2:
    // three lines of 24, or 72.
    text->SetText("aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj");
    driver.Frame();
    EXPECT_FLOAT_EQ(column->WorldRect().h, 72);
}

}  // namespace
}  // namespace EngineTest
