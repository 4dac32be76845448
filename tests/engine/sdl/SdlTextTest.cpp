// Text through SDL2_ttf on the offscreen software renderer: the art direction's fonts, where
// they are looked up, measuring, drawing, and the cache that makes a steady frame free.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include "engine/core/CaptureLogger.h"
#include "engine/sdl/SdlTextCache.h"
#include "tests/engine/AllocationCounter.h"
#include "tests/engine/sdl/SdlTestSupport.h"

namespace {

using Engine::SdlTextCache;
using Engine::UI::Color;
using SdlTest::Offscreen;

int LitPixels(const Offscreen& screen, int x0, int y0, int x1, int y1) {
    int lit = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (screen.Pixel(x, y) != 0) ++lit;
    return lit;
}

// Each family opens its own file from the system folders; text draws inside its measured box,
// in its colour, and measures the same every time and about the same in points at 2x.
TEST(SdlTextTest, RendersInsideItsMeasuredBoxAndMeasuresConsistently) {
    Offscreen screen;
    screen.Open();
    auto& r = screen.Renderer();
    auto& texts = r.Texts();
    EXPECT_EQ(texts.FontFile(r.FindFont("title")).filename(), "EBGaramond12-Regular.otf");
    EXPECT_EQ(texts.FontFile(r.FindFont("body")).filename(), "Lato-Regular.ttf");
    EXPECT_EQ(texts.FontFile(r.FindFont("bold")).filename(), "Lato-Bold.ttf");

    const auto body = r.FindFont("body");
    const float hello = r.MeasureText(body, 16, "Hello");
    EXPECT_GT(hello, 20);
    EXPECT_LT(hello, 60);
    EXPECT_EQ(r.MeasureText(body, 16, "Hello"), hello);
    EXPECT_GT(r.MeasureText(body, 16, "Hello world"), hello);
    EXPECT_GT(r.MeasureText(body, 32, "Hello"), 1.8f * hello);
    EXPECT_EQ(r.MeasureText(body, 16, ""), 0);
    const auto metrics = r.Metrics(body, 16);
    EXPECT_GT(metrics.ascent, 10);
    EXPECT_GE(metrics.lineHeight, 16);

    screen.Draw([&](Engine::UI::IRenderer& renderer) {
        renderer.DrawText(body, 16, "Hello", Color{255, 0, 0, 255}, {100, 100});
    });
    const int w = static_cast<int>(hello + 1);
    const int h = static_cast<int>(metrics.lineHeight + 1);
    EXPECT_GT(LitPixels(screen, 100, 100, 100 + w, 100 + h), 40);
    EXPECT_EQ(LitPixels(screen, 0, 0, 540, 99), 0);
    EXPECT_EQ(LitPixels(screen, 100 + w + 1, 0, 540, 960), 0);
    bool red = true;
    for (int y = 100; y < 100 + h; ++y)
        for (int x = 100; x < 100 + w; ++x)
            if (const auto p = screen.Pixel(x, y); p != 0 && (p & 0x00FFFFu) != 0) red = false;
    EXPECT_TRUE(red) << "text is drawn in its colour only";

    Offscreen twice;
    twice.Open(1080, 1920);
    auto& r2 = twice.Renderer();
    EXPECT_NEAR(r2.MeasureText(r2.FindFont("body"), 16, "Hello"), hello, 1.0f);
}

// Drawing the same run again creates no texture, in any colour; another size or text does.
TEST(SdlTextTest, EachRunIsRenderedOnce) {
    Offscreen screen;
    screen.Open();
    auto& r = screen.Renderer();
    const auto body = r.FindFont("body");
    const auto& stats = r.Texts().Stats();
    auto frame = [&](Color color, float size, const char* text) {
        screen.Draw([&](Engine::UI::IRenderer& renderer) { renderer.DrawText(body, size, text, color, {10, 10}); });
    };
    frame({255, 255, 255, 255}, 16, "Souls 1.2k");
    EXPECT_EQ(stats.TexturesCreated, 1);
    frame({255, 255, 255, 255}, 16, "Souls 1.2k");
    frame({200, 155, 74, 255}, 16, "Souls 1.2k");
    EXPECT_EQ(stats.TexturesCreated, 1);
    EXPECT_EQ(stats.RenderHits, 2);
    frame({255, 255, 255, 255}, 20, "Souls 1.2k");
    frame({255, 255, 255, 255}, 16, "Souls 1.3k");
    EXPECT_EQ(stats.TexturesCreated, 3);
    // One opened font per pixel size.
    EXPECT_EQ(stats.FontsOpened, 2);
}

// The cache drops its least recently used runs beyond its bound.
TEST(SdlTextTest, TheCacheIsBounded) {
    Offscreen screen;
    screen.Open();
    SdlTextCache cache(screen.Renderer().Native(), screen.content.Path() / "fonts",
                       {.MaxEntries = 3, .MaxBytes = 1u << 30});
    for (const char* text : {"one", "two", "three", "four", "five"})
        EXPECT_NE(cache.Render(SdlTextCache::Body, 16, text).Texture, nullptr);
    EXPECT_EQ(cache.CachedEntries(), 3u);
    EXPECT_EQ(cache.Stats().Evictions, 2);
    cache.Render(SdlTextCache::Body, 16, "five");
    EXPECT_EQ(cache.Stats().TexturesCreated, 5);
    cache.Render(SdlTextCache::Body, 16, "one");
    EXPECT_EQ(cache.Stats().TexturesCreated, 6);
}

// Every family has the letters of both languages: a face without "í" draws a box in "Desafíos".
TEST(SdlTextTest, EveryFamilyHasTheSpanishLetters) {
    Offscreen screen;
    screen.Open();
    auto& texts = screen.Renderer().Texts();
    for (const auto family : {SdlTextCache::Title, SdlTextCache::Body, SdlTextCache::Bold}) {
        TTF_Font* font = TTF_OpenFont(texts.FontFile(family).string().c_str(), 20);
        ASSERT_NE(font, nullptr) << texts.FontFile(family);
        for (const Uint32 letter : {0xE1u, 0xE9u, 0xEDu, 0xF3u, 0xFAu, 0xF1u, 0xFCu, 0xD1u, 0xBFu, 0xA1u})
            EXPECT_NE(TTF_GlyphIsProvided32(font, letter), 0) << texts.FontFile(family) << " U+" << std::hex << letter;
        TTF_CloseFont(font);
    }
}

// content/fonts comes before the system folders; a broken font file and an unknown family each
// log one line and fall back (to DejaVu Sans, to the body font), and text still draws.
TEST(SdlTextTest, BundledFontsFirstAndFallbacks) {
    Engine::ScopedLogCapture log;
    Offscreen screen;
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                               screen.content.Path() / "fonts" / "EBGaramond12-Regular.otf");
    Offscreen::Write(screen.content.Path() / "fonts" / "Lato-Bold.ttf", "not a font at all");
    screen.Open();
    auto& r = screen.Renderer();
    auto& texts = r.Texts();
    EXPECT_EQ(texts.FontFile(SdlTextCache::Title), screen.content.Path() / "fonts" / "EBGaramond12-Regular.otf");
    EXPECT_EQ(texts.FontFile(SdlTextCache::Bold).filename(), "DejaVuSans.ttf");
    EXPECT_EQ(log.CountContaining("Lato-Bold.ttf"), 1u);
    EXPECT_EQ(r.FindFont("comic"), r.FindFont("body"));
    EXPECT_EQ(r.FindFont("comic"), r.FindFont("body"));
    EXPECT_EQ(log.CountContaining("unknown font \"comic\""), 1u);
    screen.Draw([&](Engine::UI::IRenderer& renderer) {
        renderer.DrawText(SdlTextCache::Bold, 20, "Fallback", Color{255, 255, 255, 255}, {0, 0});
    });
    EXPECT_GT(LitPixels(screen, 0, 0, 200, 40), 40);
    EXPECT_EQ(log.CountContaining("Lato-Bold.ttf"), 1u);
}

// Once every run and sprite size has been seen, a frame of rectangles, sprites and text makes
// no heap allocation, neither ours nor SDL's.
TEST(SdlTextTest, ASteadyFrameAllocatesNothing) {
    SdlTest::CountSdlAllocations();
    Offscreen screen;
    screen.WriteArt("green.svg", SdlTest::SolidSvg(64, "#00ff00"));
    screen.WriteArt("sprites.json", R"({"green": {"slice": [8, 8, 8, 8]}})");
    screen.Open();
    auto& r = screen.Renderer();
    const auto green = r.FindSprite("green");
    const auto body = r.FindFont("body");
    const auto title = r.FindFont("title");
    const std::string label = "Gate of Wrath";
    auto paint = [&](Engine::UI::IRenderer& renderer) {
        for (int i = 0; i < 200; ++i)
            renderer.FillRect({static_cast<float>(i % 20) * 27, static_cast<float>(i / 20) * 40, 25, 38},
                              Color{30, 23, 38, 230});
        renderer.PushClip({0, 0, 540, 480});
        renderer.DrawSprite({.sprite = green, .dest = {10, 10, 200, 100}, .slice = {8, 8, 8, 8}});
        renderer.DrawSprite({.sprite = green,
                             .dest = {300, 10, 64, 64},
                             .fill = Engine::UI::FillMethod::Horizontal,
                             .fillAmount = 0.4f});
        renderer.PopClip();
        renderer.DrawText(body, 16, label, Color{244, 237, 225, 255}, {20, 500});
        renderer.DrawText(title, 28, "Umbrak", Color{200, 155, 74, 255}, {20, 540});
        renderer.MeasureText(body, 16, std::string_view(label).substr(0, 4));
    };
    screen.driver->SetDraw(paint);
    screen.driver->RunFrames(3);
    const long sdlBefore = SdlTest::SdlAllocations();
    EngineTest::CountAllocations(true);
    screen.driver->RunFrames(5);
    EngineTest::CountAllocations(false);
    EXPECT_EQ(EngineTest::Allocations(), 0);
    EXPECT_EQ(SdlTest::SdlAllocations() - sdlBefore, 0);
}

}  // namespace
