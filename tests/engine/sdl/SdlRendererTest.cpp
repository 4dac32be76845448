// The SDL renderer on the real software renderer (offscreen): pixels read back after a frame.
#include <gtest/gtest.h>

#include "engine/core/CaptureLogger.h"
#include "tests/engine/sdl/SdlTestSupport.h"

namespace {

using Engine::UI::Color;
using Engine::UI::FillMethod;
using Engine::UI::Rect;
using Engine::UI::SpriteDraw;
using SdlTest::Offscreen;

constexpr std::uint32_t Black = 0x000000;
constexpr std::uint32_t Red = 0xFF0000;
constexpr std::uint32_t Green = 0x00FF00;
constexpr std::uint32_t Blue = 0x0000FF;
constexpr std::uint32_t Magenta = 0xFF00FF;

// A 48x48 frame: red 16-point corners, green edges, blue centre.
std::string FrameSvg() {
    std::string s = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"48\" height=\"48\" viewBox=\"0 0 48 48\">";
    s += "<rect x=\"0\" y=\"0\" width=\"48\" height=\"48\" fill=\"#0000ff\"/>";
    for (const char* r : {"16,0", "16,32", "0,16", "32,16"}) {
        const std::string xy(r);
        const auto comma = xy.find(',');
        s += "<rect x=\"" + xy.substr(0, comma) + "\" y=\"" + xy.substr(comma + 1) +
             "\" width=\"16\" height=\"16\" fill=\"#00ff00\"/>";
    }
    for (const char* r : {"0,0", "32,0", "0,32", "32,32"}) {
        const std::string xy(r);
        const auto comma = xy.find(',');
        s += "<rect x=\"" + xy.substr(0, comma) + "\" y=\"" + xy.substr(comma + 1) +
             "\" width=\"16\" height=\"16\" fill=\"#ff0000\"/>";
    }
    return s + "</svg>";
}

struct ScaleCase {
    int width, height;
    int scale;
};

class SdlRendererScaleTest : public ::testing::TestWithParam<ScaleCase> {};

// Filled rectangles and an SVG sprite land on the pixels of their logical rectangles times the
// window's scale; their edges are exact, neither wider nor narrower.
TEST_P(SdlRendererScaleTest, RectsAndSpritesLandOnTheirPixels) {
    const auto [w, h, s] = GetParam();
    Offscreen screen;
    screen.WriteArt("green.svg", SdlTest::SolidSvg(64, "#00ff00"));
    screen.Open(w, h);
    const auto green = screen.Renderer().FindSprite("green");
    screen.Draw([&](Engine::UI::IRenderer& r) {
        r.FillRect({10, 20, 30, 40}, Color{255, 0, 0, 255});
        r.DrawSprite(SpriteDraw{.sprite = green, .dest = {100, 100, 64, 64}});
        r.FillRect({300, 300, 20, 20}, Color{0, 0, 255, 128});  // half blue over black
    });
    EXPECT_EQ(screen.Pixel(10 * s, 20 * s), Red);
    EXPECT_EQ(screen.Pixel(40 * s - 1, 60 * s - 1), Red);
    EXPECT_EQ(screen.Pixel(40 * s, 30 * s), Black);
    EXPECT_EQ(screen.Pixel(10 * s - 1, 30 * s), Black);
    EXPECT_EQ(screen.Pixel(20 * s, 60 * s), Black);
    EXPECT_EQ(screen.Pixel(100 * s, 100 * s), Green);
    EXPECT_EQ(screen.Pixel(164 * s - 1, 164 * s - 1), Green);
    EXPECT_EQ(screen.Pixel(164 * s, 130 * s), Black);
    EXPECT_EQ(screen.Pixel(130 * s, 100 * s - 1), Black);
    const std::uint32_t half = screen.Pixel(310 * s, 310 * s);
    EXPECT_EQ(half & 0xFFFF00u, 0u);
    EXPECT_NEAR(static_cast<int>(half & 0xFF), 128, 2);
    EXPECT_EQ(screen.Renderer().SpriteSize(green), (Engine::UI::Vec2{64, 64}));
}

INSTANTIATE_TEST_SUITE_P(Scales, SdlRendererScaleTest,
                         ::testing::Values(ScaleCase{540, 960, 1}, ScaleCase{1080, 1920, 2}));

// The corners of a nine-slice frame keep their size (from sprites.json) while the edges and the
// centre stretch; at 2x the corners are twice as many pixels.
TEST(SdlRendererTest, NineSliceCornersKeepTheirSize) {
    for (const ScaleCase c : {ScaleCase{540, 960, 1}, ScaleCase{1080, 1920, 2}}) {
        SCOPED_TRACE(c.scale);
        Offscreen screen;
        screen.WriteArt("frame.svg", FrameSvg());
        screen.WriteArt("sprites.json", R"({"frame": {"slice": [16, 16, 16, 16]}, "other": {"slice": "x"}})");
        screen.Open(c.width, c.height);
        auto& r = screen.Renderer();
        const auto frame = r.FindSprite("frame");
        EXPECT_EQ(r.SpriteBorders(frame), (Engine::UI::Insets{16, 16, 16, 16}));
        // The first frames draw nine pieces, later ones the composed image: both look the same.
        for (int drawn = 0; drawn < 4; ++drawn) {
            SCOPED_TRACE(drawn);
            screen.Draw([&](Engine::UI::IRenderer& renderer) {
                renderer.DrawSprite(
                    SpriteDraw{.sprite = frame, .dest = {100, 100, 200, 120}, .slice = r.SpriteBorders(frame)});
            });
            const int s = c.scale;
            auto at = [&](float x, float y) { return screen.Pixel(static_cast<int>(x * s), static_cast<int>(y * s)); };
            // Corners: exactly 16 points, to the last pixel.
            EXPECT_EQ(at(100, 100), Red);
            EXPECT_EQ(screen.Pixel(116 * s - 1, 116 * s - 1), Red);
            EXPECT_EQ(screen.Pixel(300 * s - 1, 220 * s - 1), Red);
            EXPECT_EQ(screen.Pixel(284 * s, 204 * s), Red);
            EXPECT_EQ(screen.Pixel(300 * s - 1, 100 * s), Red);
            // Edges and centre stretched across the rest.
            EXPECT_EQ(at(200, 105), Green);
            EXPECT_EQ(at(105, 160), Green);
            EXPECT_EQ(at(295, 160), Green);
            EXPECT_EQ(at(200, 215), Green);
            EXPECT_EQ(at(200, 160), Blue);
            EXPECT_EQ(at(120, 120), Blue);
            EXPECT_EQ(at(300, 160), Black);
        }
        // The frame's raster (48 points at the scale) and the composed 200x120 image.
        EXPECT_EQ(r.Sprites().CachedTextures(), 2u);
    }
}

struct FillCase {
    const char* name;
    FillMethod method;
    float amount;
    std::uint8_t origin;
    // Sample points in the 100x100 destination and whether each is drawn.
    std::vector<std::pair<Engine::UI::Vec2, bool>> samples;
};

// Horizontal and vertical fills cut the sprite at the amount from their origin; radial fills
// sweep from the top, clockwise or counter-clockwise.
TEST(SdlRendererTest, FillsCutWhereTheyShould) {
    const std::vector<FillCase> cases = {
        {"horizontal from left",
         FillMethod::Horizontal,
         0.5f,
         0,
         {{{10, 50}, true}, {{48, 50}, true}, {{52, 50}, false}}},
        {"horizontal from right",
         FillMethod::Horizontal,
         0.25f,
         1,
         {{{80, 50}, true}, {{70, 50}, false}, {{10, 50}, false}}},
        {"vertical from bottom",
         FillMethod::Vertical,
         0.25f,
         0,
         {{{50, 90}, true}, {{50, 77}, true}, {{50, 70}, false}}},
        {"vertical from top", FillMethod::Vertical, 0.5f, 1, {{{50, 10}, true}, {{50, 48}, true}, {{50, 55}, false}}},
        {"radial quarter clockwise",
         FillMethod::Radial360,
         0.25f,
         0,
         {{{75, 25}, true}, {{25, 25}, false}, {{75, 75}, false}, {{25, 75}, false}}},
        {"radial quarter counter-clockwise",
         FillMethod::Radial360,
         0.25f,
         1,
         {{{25, 25}, true}, {{75, 25}, false}, {{75, 75}, false}, {{25, 75}, false}}},
        {"radial three quarters",
         FillMethod::Radial360,
         0.75f,
         0,
         {{{75, 25}, true}, {{75, 75}, true}, {{25, 75}, true}, {{25, 25}, false}}},
        {"radial full",
         FillMethod::Radial360,
         1.0f,
         0,
         {{{75, 25}, true}, {{75, 75}, true}, {{25, 75}, true}, {{25, 25}, true}, {{2, 2}, true}}},
        {"empty", FillMethod::Horizontal, 0.0f, 0, {{{10, 50}, false}, {{90, 50}, false}}},
    };
    Offscreen screen;
    screen.WriteArt("green.svg", SdlTest::SolidSvg(64, "#00ff00"));
    screen.Open();
    const auto green = screen.Renderer().FindSprite("green");
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        screen.Draw([&](Engine::UI::IRenderer& r) {
            r.DrawSprite(SpriteDraw{.sprite = green,
                                    .dest = {0, 0, 100, 100},
                                    .fill = c.method,
                                    .fillAmount = c.amount,
                                    .fillOrigin = c.origin});
        });
        for (const auto& [at, drawn] : c.samples) {
            SCOPED_TRACE(::testing::Message() << at.x << "," << at.y);
            EXPECT_EQ(screen.Pixel(static_cast<int>(at.x), static_cast<int>(at.y)), drawn ? Green : Black);
        }
    }
}

// A tint multiplies the sprite's colour and alpha; a rotation turns it about its centre.
TEST(SdlRendererTest, TintAndRotation) {
    Offscreen screen;
    screen.WriteArt("white.svg", SdlTest::SolidSvg(64, "#ffffff"));
    screen.Open();
    const auto white = screen.Renderer().FindSprite("white");
    screen.Draw([&](Engine::UI::IRenderer& r) {
        r.DrawSprite(SpriteDraw{.sprite = white, .dest = {0, 0, 50, 50}, .tint = {255, 0, 0, 255}});
        // A 100x20 bar turned a quarter: it covers 20x100 about the same centre (250, 250).
        r.DrawSprite(
            SpriteDraw{.sprite = white, .dest = {200, 240, 100, 20}, .tint = {0, 0, 255, 255}, .rotationDegrees = 90});
    });
    EXPECT_EQ(screen.Pixel(25, 25), Red);
    EXPECT_EQ(screen.Pixel(250, 210), Blue);
    EXPECT_EQ(screen.Pixel(250, 290), Blue);
    EXPECT_EQ(screen.Pixel(210, 250), Black);
    EXPECT_EQ(screen.Pixel(290, 250), Black);
}

// Clip rectangles nest (each intersected with the one below) and pop back; disjoint ones clip
// everything.
TEST(SdlRendererTest, ClipRectsNest) {
    Offscreen screen;
    screen.Open();
    screen.Draw([&](Engine::UI::IRenderer& r) {
        r.PushClip({0, 0, 50, 50});
        r.PushClip({25, 25, 100, 100});
        r.FillRect({0, 0, 100, 100}, Color{255, 0, 0, 255});
        r.PopClip();
        r.FillRect({0, 0, 20, 100}, Color{0, 0, 255, 255});
        r.PopClip();
        r.FillRect({200, 0, 10, 10}, Color{0, 255, 0, 255});
        r.PushClip({300, 300, 10, 10});
        r.PushClip({400, 400, 10, 10});
        r.FillRect({300, 300, 200, 200}, Color{0, 255, 0, 255});
        r.PopClip();
        r.PopClip();
    });
    EXPECT_EQ(screen.Pixel(30, 30), Red);
    EXPECT_EQ(screen.Pixel(49, 49), Red);
    EXPECT_EQ(screen.Pixel(50, 50), Black);
    EXPECT_EQ(screen.Pixel(10, 30), Blue);
    EXPECT_EQ(screen.Pixel(10, 60), Black);
    EXPECT_EQ(screen.Pixel(205, 5), Green);
    EXPECT_EQ(screen.Pixel(305, 305), Black);
    EXPECT_EQ(screen.Pixel(405, 405), Black);
}

// A missing sprite and a broken SVG each log one line naming the file and draw the magenta and
// black checker, however often they are looked up and drawn.
TEST(SdlRendererTest, MissingAndBrokenSpritesDrawThePlaceholderAndLogOnce) {
    Engine::ScopedLogCapture log;
    Offscreen screen;
    screen.WriteArt("broken.svg", "<svg this is not an image");
    screen.Open();
    auto& r = screen.Renderer();
    const auto missing = r.FindSprite("nowhere/missing");
    const auto broken = r.FindSprite("broken");
    EXPECT_EQ(r.FindSprite("nowhere/missing"), missing);
    EXPECT_NE(missing, broken);
    EXPECT_EQ(r.SpriteSize(missing), (Engine::UI::Vec2{64, 64}));
    EXPECT_EQ(r.SpriteSize(broken), (Engine::UI::Vec2{64, 64}));
    for (int frame = 0; frame < 2; ++frame)
        screen.Draw([&](Engine::UI::IRenderer& renderer) {
            renderer.DrawSprite(SpriteDraw{.sprite = missing, .dest = {0, 0, 64, 64}});
            renderer.DrawSprite(SpriteDraw{.sprite = broken, .dest = {100, 0, 64, 64}});
            renderer.DrawSprite(SpriteDraw{.sprite = 12345, .dest = {200, 0, 64, 64}});
        });
    for (int x : {0, 100, 200}) {
        SCOPED_TRACE(x);
        EXPECT_EQ(screen.Pixel(x + 2, 2), Magenta);
        EXPECT_EQ(screen.Pixel(x + 18, 2), Black);
        EXPECT_EQ(screen.Pixel(x + 18, 18), Magenta);
    }
    EXPECT_EQ(log.CountContaining("missing sprite"), 1u);
    EXPECT_EQ(log.CountContaining("nowhere/missing.svg"), 1u);
    EXPECT_EQ(log.CountContaining("broken sprite"), 1u);
    EXPECT_EQ(log.CountContaining("broken.svg"), 1u);
}

// A PNG is drawn at its own pixels per point; a bad sprites.json entry is named and skipped.
TEST(SdlRendererTest, PngSpritesAndTheSliceTable) {
    Engine::ScopedLogCapture log;
    Offscreen screen;
    {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 8, 4, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface, nullptr);
        SDL_FillRect(surface, nullptr, 0xFF0000FFu);
        ASSERT_EQ(IMG_SavePNG(surface, (screen.content.Path() / "art" / "blue.png").c_str()), 0);
        SDL_FreeSurface(surface);
    }
    screen.WriteArt("sprites.json", R"({"blue": {"slice": [1, 1, 1]}})");
    screen.Open();
    auto& r = screen.Renderer();
    const auto blue = r.FindSprite("blue");
    EXPECT_EQ(r.SpriteSize(blue), (Engine::UI::Vec2{8, 4}));
    EXPECT_TRUE(r.SpriteBorders(blue).IsZero());
    EXPECT_EQ(log.CountContaining("\"blue\".slice must be four numbers"), 1u);
    screen.Draw([&](Engine::UI::IRenderer& renderer) {
        renderer.DrawSprite(SpriteDraw{.sprite = blue, .dest = {10, 10, 16, 8}});
    });
    EXPECT_EQ(screen.Pixel(12, 12), Blue);
    EXPECT_EQ(screen.Pixel(25, 17), Blue);
    EXPECT_EQ(screen.Pixel(26, 12), Black);
}

// SVGs are rasterized once per drawn size and kept; the cache stays within its bound.
TEST(SdlRendererTest, SpriteRastersAreCachedPerSizeAndBounded) {
    Offscreen screen;
    screen.WriteArt("green.svg", SdlTest::SolidSvg(64, "#00ff00"));
    screen.Open();
    auto& r = screen.Renderer();
    const auto green = r.FindSprite("green");
    auto& cache = r.Sprites();
    for (int frame = 0; frame < 3; ++frame)
        screen.Draw([&](Engine::UI::IRenderer& renderer) {
            renderer.DrawSprite(SpriteDraw{.sprite = green, .dest = {0, 0, 64, 64}});
            renderer.DrawSprite(SpriteDraw{.sprite = green, .dest = {100, 0, 32, 32}});
            renderer.DrawSprite(SpriteDraw{.sprite = green, .dest = {200, 0, 64, 64}});
        });
    EXPECT_EQ(cache.Stats().Rasterizations, 2);
    EXPECT_EQ(cache.CachedTextures(), 2u);

    Engine::SdlSpriteCache bounded(r.Native(), screen.content.Path() / "art", {.MaxTextures = 4, .MaxBytes = 1u << 30});
    const auto id = bounded.Find("green");
    int side = 10;
    for (int i = 0; i < 8; ++i, side = side * 5 / 4) EXPECT_NE(bounded.Texture(id, side, side).Texture, nullptr);
    EXPECT_EQ(bounded.Stats().Rasterizations, 8);
    EXPECT_EQ(bounded.CachedTextures(), 4u);
    EXPECT_EQ(bounded.Stats().Evictions, 4);
}

// When the renderer loses its textures (a device reset) everything is made again on the next
// draw: the frame looks the same.
TEST(SdlRendererTest, TexturesAreRemadeAfterADeviceReset) {
    Offscreen screen;
    screen.WriteArt("frame.svg", FrameSvg());
    {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface, nullptr);
        SDL_FillRect(surface, nullptr, 0xFF0000FFu);
        ASSERT_EQ(IMG_SavePNG(surface, (screen.content.Path() / "art" / "blue.png").c_str()), 0);
        SDL_FreeSurface(surface);
    }
    screen.Open();
    auto& r = screen.Renderer();
    const auto frame = r.FindSprite("frame");
    const auto blue = r.FindSprite("blue");
    const auto body = r.FindFont("body");
    auto paint = [&](Engine::UI::IRenderer& renderer) {
        renderer.DrawSprite({.sprite = frame, .dest = {0, 0, 100, 100}, .slice = {16, 16, 16, 16}});
        renderer.DrawSprite({.sprite = blue, .dest = {200, 0, 8, 8}});
        renderer.DrawSprite({.sprite = 999, .dest = {300, 0, 64, 64}});
        renderer.DrawText(body, 20, "Again", {255, 255, 255, 255}, {0, 200});
    };
    for (int i = 0; i < 4; ++i) screen.Draw(paint);
    const std::vector<std::uint32_t> before = screen.pixels;
    const long rasters = r.Sprites().Stats().Rasterizations;
    for (Uint32 type : {SDL_RENDER_TARGETS_RESET, SDL_RENDER_DEVICE_RESET}) {
        SDL_Event e{};
        e.type = type;
        screen.driver->HandleEvent(e);
        for (int i = 0; i < 4; ++i) screen.Draw(paint);
        EXPECT_EQ(screen.pixels, before) << type;
    }
    EXPECT_EQ(r.Sprites().Stats().Rasterizations, rasters + 1);
    EXPECT_EQ(r.Texts().Stats().TexturesCreated, 2);
}

// While a size keeps changing (an animation) a raster within 10 % is stretched instead of a new
// one made every frame; a size asked for three times gets its own exact raster.
TEST(SdlRendererTest, ChangingSizesReuseANearRaster) {
    Offscreen screen;
    screen.WriteArt("green.svg", SdlTest::SolidSvg(64, "#00ff00"));
    screen.Open();
    Engine::SdlSpriteCache cache(screen.Renderer().Native(), screen.content.Path() / "art");
    const auto id = cache.Find("green");
    EXPECT_EQ(cache.Texture(id, 100, 100).Width, 100);
    for (int side = 101; side <= 110; ++side) EXPECT_EQ(cache.Texture(id, side, side).Width, 100);
    EXPECT_EQ(cache.Stats().Rasterizations, 1);
    EXPECT_EQ(cache.Texture(id, 120, 120).Width, 120) << "beyond 10 %";
    EXPECT_EQ(cache.Texture(id, 105, 105).Width, 100);
    EXPECT_EQ(cache.Texture(id, 105, 105).Width, 105) << "the third time";
    EXPECT_EQ(cache.Texture(id, 105, 105).Width, 105);
    EXPECT_EQ(cache.Stats().Rasterizations, 3);
}

}  // namespace
