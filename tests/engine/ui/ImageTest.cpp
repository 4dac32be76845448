/*
 * Builds small widget trees, runs frames and reads back the draw calls kept by the headless
 * recorder, so drawing is checked by kind, rectangle, slice, fill, colour and order without
 * pixels. The recorder holds the calls of the latest frame, so a changed property shows there
 * after the next driver.Frame(). Build has drawn once by the time it returns. The single-image
 * tests go through Make and Only, while the canvas tests turn the calls into a list of sprite
 * names and compare its order.
 */
#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/WidgetQuery.h"
#include "tests/engine/ui/UiFixture.h"

using namespace Engine::UI;
using Kind = Engine::HeadlessRenderer::Call::Kind;

namespace EngineTest {
namespace {

class ImageTest : public UiTest {
protected:
    // Places the image by its top-left corner, so r reads as screen coordinates under the canvas
    // root. The pointer is filled inside the Build callback and is valid once Build returns.
    Image& Make(Rect r) {
        Image* image = nullptr;
        Build([&](Engine::GameObject& root) {
            Engine::GameObject& o = CreateUIObject(root, "Frame");
            RectOf(o).PlaceTopLeft({r.x, r.y}, {r.w, r.h});
            image = &o.AddComponent<Image>();
        });
        return *image;
    }
    // Also checks that exactly one call was recorded, so a test that uses it can't miss an extra
    // draw. The reference points into the recorder's list: fetch it again after each frame.
    const Engine::HeadlessRenderer::Call& Only() {
        const auto& calls = display.Recorder().Calls();
        EXPECT_EQ(calls.size(), 1u);
        return calls.front();
    }
};

TEST_F(ImageTest, NineSliceBordersComeFromTheArtAndShrinkOnSmallRects) {
    // The borders belong to the sprite's art here. The image sets none of its own until later in
    // the test.
    display.Recorder().SetSpriteBorders("panel_frame", {12, 12, 12, 12});
    Image& image = Make({10, 10, 200, 100});
    image.SetSprite("panel_frame");
    driver.Frame();
    EXPECT_EQ(Only().kind, Kind::Sprite);
    EXPECT_EQ(Only().sprite.slice, (Insets{12, 12, 12, 12}));
    EXPECT_EQ(display.Recorder().SpriteName(Only().sprite.sprite), "panel_frame");
    // Top and bottom borders need 12 + 12 = 24 points but the rect is 12 high, so both are scaled
    // by 12 / 24 to 6. The width of 200 has room for 24, so left and right stay 12.
    RectOf(image.Object()).SetSizeDelta({200, 12});
    driver.Frame();
    EXPECT_EQ(Only().sprite.slice, (Insets{12, 6, 12, 6}));
    // Borders set on the image win over those of the art. 4 + 4 = 8 fits in the height of 12, so
    // nothing shrinks.
    image.SetSliceBorders({4, 4, 4, 4});
    driver.Frame();
    EXPECT_EQ(Only().sprite.slice, (Insets{4, 4, 4, 4}));
    // Turning slicing off gives zero insets even though the art and the image both still have
    // borders.
    image.SetSliced(false);
    driver.Frame();
    EXPECT_TRUE(Only().sprite.slice.IsZero());
}

TEST_F(ImageTest, PreserveAspectFitsTheSpriteCentred) {
    // The sprite is 2:1, so in a 200x200 rect the width limits it: 200 wide, 100 high. The 100
    // points left over are split evenly, which puts the top at 50.
    display.Recorder().SetSpriteSize("portrait", {256, 128});
    Image& image = Make({0, 0, 200, 200});
    image.SetSprite("portrait");
    image.SetPreserveAspect(true);
    driver.Frame();
    EXPECT_EQ(Only().rect, (Rect{0, 50, 200, 100}));
}

TEST_F(ImageTest, ASpriteLessImageFillsItsRectAndCutsItAsABar) {
    Image& image = Make({0, 0, 200, 20});
    image.SetColor({0x7B, 0x2D, 0x8E, 255});
    image.SetFill(FillMethod::Horizontal);
    // With the default origin the bar keeps its left edge: 200 x 0.25 = 50 points wide from x 0.
    image.SetFillAmount(0.25f);
    driver.Frame();
    EXPECT_EQ(Only().kind, Kind::FillRect);
    EXPECT_EQ(Only().rect, (Rect{0, 0, 50, 20}));
    // Origin 1 anchors the bar at the right edge instead, so it starts at 200 - 50 = 150.
    image.SetFillOrigin(1);
    driver.Frame();
    EXPECT_EQ(Only().rect, (Rect{150, 0, 50, 20}));
    // An empty bar records no call at all, not a rectangle of zero width.
    image.SetFillAmount(0);
    driver.Frame();
    EXPECT_TRUE(display.Recorder().Calls().empty());
    // Fills of sprites are the renderer's to cut.
    image.SetSprite("bar");
    image.SetFill(FillMethod::Radial360);
    image.SetFillAmount(0.6f);
    driver.Frame();
    EXPECT_EQ(Only().sprite.fill, FillMethod::Radial360);
    EXPECT_FLOAT_EQ(Only().sprite.fillAmount, 0.6f);
}

TEST_F(ImageTest, GroupAlphaMultipliesDownAndZeroSkipsDrawing) {
    Image* inner = nullptr;
    CanvasGroup* outer = nullptr;
    Build([&](Engine::GameObject& root) {
        Engine::GameObject& a = CreateUIObject(root, "A");
        outer = &a.AddComponent<CanvasGroup>();
        outer->SetAlpha(0.5f);
        Engine::GameObject& b = CreateUIObject(a, "B");
        // This group sits on the same object as the image and still counts, so the image gets both
        // factors: 0.5 x 0.5 = 0.25.
        b.AddComponent<CanvasGroup>().SetAlpha(0.5f);
        inner = &b.AddComponent<Image>();
    });
    inner->SetAlpha(0.8f);
    driver.Frame();
    EXPECT_EQ(Only().color.a, 51);  // 204 x 0.25
    // GetColor gives the image's own alpha. The groups' 0.25 is applied when drawing and is never
    // written back.
    inner->SetAlpha(1);
    EXPECT_EQ(inner->GetColor().a, 255);
    outer->SetAlpha(0);
    driver.Frame();
    EXPECT_TRUE(display.Recorder().Calls().empty());
}

TEST_F(UiTest, ANestedCanvasIsDrawnOnceInItsOwnOrder) {
    Build([&](Engine::GameObject& root) {
        root.AddComponent<Image>().SetSprite("back");
        Engine::GameObject& inner = CreateUIObject(root, "Overlay");
        // The overlay is created before "front" and lies under the same root, but its own canvas
        // with order 5 moves it behind nothing: it is drawn last.
        inner.AddComponent<Canvas>().SetSortOrder(5);
        inner.AddComponent<Image>().SetSprite("overlay");
        CreateUIObject(root, "Front").AddComponent<Image>().SetSprite("front");
    });
    std::vector<std::string> drawn;
    for (const auto& c : display.Recorder().Calls()) drawn.push_back(display.Recorder().SpriteName(c.sprite.sprite));
    EXPECT_EQ(drawn, (std::vector<std::string>{"back", "front", "overlay"}));
    // Three, not four: the root canvas must not list the nested canvas's image a second time.
    EXPECT_EQ(WidgetQuery::VisibleWidgets().size(), 3u);
    // Hit testing follows the draw order, so the overlay is found before the siblings it covers.
    EXPECT_EQ(UISystem::Instance().Raycast({10, 10})->Object().Name(), "Overlay");
}

TEST(HeadlessDisplayTest, HasNoPixelsToSave) {
    Engine::HeadlessDisplay display;
    std::string error;
    EXPECT_FALSE(display.SaveScreenshot("/tmp/x.png", &error));
    EXPECT_EQ(error, "no pixels in the headless display");
    EXPECT_EQ(display.LogicalSize(), (Vec2{540, 960}));
    EXPECT_EQ(display.SafeArea(), (Rect{0, 0, 540, 960}));
    // Three characters at 10 points each, half the font size of 20. The ñ takes two bytes in
    // UTF-8, so counting bytes would give 40.
    EXPECT_FLOAT_EQ(display.Renderer().MeasureText(0, 20, "añb"), 30);
}

}  // namespace
}  // namespace EngineTest

namespace EngineTest {
namespace {

TEST_F(UiTest, CanvasesOfEveryLoadedSceneDrawInSortOrder) {
    // Boot takes a scene by the order of these AddScene calls: "main" is 0 and "ui" is 1.
    app.Scenes().AddScene("main", [](Engine::Scene& scene) {
        Engine::GameObject& root = scene.CreateObject("MapCanvas");
        root.AddComponent<Canvas>().SetSortOrder(-10);
        root.AddComponent<Image>().SetSprite("map");
    });
    app.Scenes().AddScene("ui", [](Engine::Scene& scene) {
        Engine::GameObject& root = scene.CreateObject("ScreensCanvas");
        root.AddComponent<Canvas>().SetSortOrder(0);
        CreateUIObject(root, "Panel").AddComponent<Image>().SetSprite("panel");
    });
    app.Boot(1);  // the UI scene first, the map scene added after it
    // Additive keeps the UI scene loaded. The map canvas arrives second but has order -10 against
    // 0, so it is drawn first.
    app.Scenes().LoadScene("main", Engine::LoadSceneMode::Additive);
    driver.RunFrames(2);
    std::vector<std::string> drawn;
    for (const auto& c : display.Recorder().Calls()) drawn.push_back(display.Recorder().SpriteName(c.sprite.sprite));
    EXPECT_EQ(drawn, (std::vector<std::string>{"map", "panel"}));
    app.Scenes().UnloadScene("main");
    driver.Frame();  // the unload takes effect at the end of this frame
    driver.Frame();
    // The loop below appends, so the names from the earlier frame have to go first.
    drawn.clear();
    for (const auto& c : display.Recorder().Calls()) drawn.push_back(display.Recorder().SpriteName(c.sprite.sprite));
    EXPECT_EQ(drawn, (std::vector<std::string>{"panel"}));
}

}  // namespace
}  // namespace EngineTest
