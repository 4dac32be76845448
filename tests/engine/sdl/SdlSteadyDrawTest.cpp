// What keeps steady frames cheap on the software renderer, checked on the real offscreen
// renderer: turned sprites from the rotation cache, whole-screen fills held back (folded into the
// clear, dims in a row drawn as one), the clear left out under an opaque full-screen image, large
// translucent fills blended straight into the frame, rasters at the snapped span — each drawing the same pixels
// as the plain way, and a steady frame of them allocating nothing.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "engine/sdl/SdlRotationCache.h"
#include "tests/engine/AllocationCounter.h"
#include "tests/engine/sdl/SdlTestSupport.h"

// Named, not anonymous: the test files may be compiled as one (a unity build).
namespace SdlSteadyDraw {

using Engine::SdlRotationCache;
using Engine::UI::Color;
using Engine::UI::SpriteDraw;
using SdlTest::Offscreen;

constexpr std::uint32_t SteadyBlack = 0x000000;
constexpr std::uint32_t SteadyRed = 0xFF0000;
constexpr std::uint32_t SteadyGreen = 0x00FF00;
constexpr std::uint32_t SteadyBlue = 0x0000FF;

int Channel(std::uint32_t rgb, int shift) {
    return static_cast<int>((rgb >> shift) & 0xFF);
}

// A square, red on its left half and green on its right, so a turn shows which way it went.
std::string HalvesSvg(int side) {
    const std::string s = std::to_string(side), half = std::to_string(side / 2);
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + s + "\" height=\"" + s + "\" viewBox=\"0 0 " + s +
           " " + s + "\"><rect x=\"0\" y=\"0\" width=\"" + half + "\" height=\"" + s +
           "\" fill=\"#ff0000\"/><rect x=\"" + half + "\" y=\"0\" width=\"" + half + "\" height=\"" + s +
           "\" fill=\"#00ff00\"/></svg>";
}

// A disc filling its square, as a reward coin is.
std::string DiscSvg() {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\" viewBox=\"0 0 32 32\">"
           "<circle cx=\"16\" cy=\"16\" r=\"16\" fill=\"#f0c040\"/></svg>";
}

TEST(SdlRotationCacheTest, StepsSizesAndAngles) {
    struct StepCase {
        double degrees;
        int steps, step;
    };
    for (const auto& [degrees, steps, step] : {StepCase{0, 40, 0}, StepCase{360, 40, 0}, StepCase{4.4, 40, 0},
                                               StepCase{4.6, 40, 1}, StepCase{-9, 40, 39}, StepCase{725, 40, 1},
                                               StepCase{-720, 40, 0}, StepCase{90, 40, 10}, StepCase{359, 40, 0}})
        EXPECT_EQ(SdlRotationCache::StepOf(degrees, steps), step) << degrees << " of " << steps;

    int previous = 0;
    for (int side = 1; side <= SdlRotationCache::MaxSide; ++side) {
        const int steps = SdlRotationCache::Steps(side, side);
        EXPECT_EQ(steps % 4, 0) << side;  // quarter turns stay exact
        EXPECT_GE(steps, previous) << side;
        previous = steps;
    }
    EXPECT_GE(SdlRotationCache::Steps(1, 1), 16);

    struct SizeCase {
        int w, h;
        double degrees;
        int outW, outH;
    };
    for (const auto& [w, h, degrees, outW, outH] :
         {SizeCase{100, 20, 90, 20, 100}, SizeCase{18, 18, 45, 26, 26}, SizeCase{17, 17, 45, 25, 25},
          SizeCase{17, 10, 0, 17, 10}, SizeCase{17, 10, 180, 17, 10}, SizeCase{30, 30, 10, 36, 36}}) {
        int gotW = 0, gotH = 0;
        SdlRotationCache::RotatedSize(w, h, degrees * std::numbers::pi / 180, gotW, gotH);
        EXPECT_EQ(gotW, outW) << w << "x" << h << " at " << degrees;
        EXPECT_EQ(gotH, outH) << w << "x" << h << " at " << degrees;
    }
    EXPECT_EQ(SdlRotationCache::QuantizedSide(24), 24);
    EXPECT_EQ(SdlRotationCache::QuantizedSide(25), 26);
    EXPECT_EQ(SdlRotationCache::QuantizedSide(26), 26);
    EXPECT_EQ(SdlRotationCache::QuantizedSide(43), 44);
}

// A quarter turn moves every pixel exactly (clockwise: the left column becomes the top row).
TEST(SdlRotationCacheTest, AQuarterTurnIsExact) {
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(source, nullptr);
    auto* in = static_cast<std::uint32_t*>(source->pixels);
    const int pitch = source->pitch / 4;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) in[y * pitch + x] = 0xFF000000u | static_cast<std::uint32_t>(y * 4 + x + 1) * 16;
    SDL_Surface* turned = SdlRotationCache::Rotate(source, std::numbers::pi / 2, 2, 4);
    ASSERT_NE(turned, nullptr);
    const auto* out = static_cast<const std::uint32_t*>(turned->pixels);
    const int outPitch = turned->pitch / 4;
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(out[j * outPitch + i], in[(1 - i) * pitch + j]) << i << "," << j;
    SDL_FreeSurface(turned);
    SDL_FreeSurface(source);
}

// A turned sprite covers the turned square about the same centre, the right way round, whether
// drawn the general way (its first frames) or from the cache (once the size is steady).
TEST(SdlSteadyDrawTest, TurnedSpritesLandWhereTheyShould) {
    Offscreen screen;
    screen.WriteArt("halves.svg", HalvesSvg(40));
    screen.Open();
    const auto halves = screen.Renderer().FindSprite("halves");
    auto paint = [&](Engine::UI::IRenderer& r) {
        r.DrawSprite(SpriteDraw{.sprite = halves, .dest = {100, 100, 40, 40}, .rotationDegrees = 90});
        r.DrawSprite(SpriteDraw{.sprite = halves, .dest = {300, 100, 40, 40}, .rotationDegrees = 45});
        r.DrawSprite(SpriteDraw{.sprite = halves, .dest = {100, 300, 40, 40}, .rotationDegrees = 0.5});
        r.DrawSprite(SpriteDraw{.sprite = halves, .dest = {300, 300, 40, 40}, .rotationDegrees = -90});
    };
    for (int frame = 0; frame < 4; ++frame) {
        screen.Draw(paint);
        SCOPED_TRACE(frame);
        // A quarter clockwise: red (left) on top, green below.
        EXPECT_EQ(screen.Pixel(120, 105), SteadyRed);
        EXPECT_EQ(screen.Pixel(120, 134), SteadyGreen);
        EXPECT_EQ(screen.Pixel(98, 120), SteadyBlack);
        EXPECT_EQ(screen.Pixel(141, 120), SteadyBlack);
        // An eighth: a diamond, its top corner from the red side, its bottom from the green.
        EXPECT_EQ(screen.Pixel(320, 96), SteadyRed);
        EXPECT_EQ(screen.Pixel(320, 144), SteadyGreen);
        EXPECT_EQ(screen.Pixel(303, 103), SteadyBlack);
        EXPECT_EQ(screen.Pixel(337, 137), SteadyBlack);
        // Within half a step of upright: upright, to the pixel.
        EXPECT_EQ(screen.Pixel(100, 300), SteadyRed);
        EXPECT_EQ(screen.Pixel(139, 339), SteadyGreen);
        EXPECT_EQ(screen.Pixel(99, 300), SteadyBlack);
        // A quarter the other way: green on top.
        EXPECT_EQ(screen.Pixel(320, 305), SteadyGreen);
        EXPECT_EQ(screen.Pixel(320, 334), SteadyRed);
    }
    EXPECT_GE(screen.Renderer().Rotations().Stats().Rotations, 3);
    EXPECT_GT(screen.Renderer().Rotations().Stats().Hits, 0);
}

// Fifty spinning discs of fifty sizes, some translucent, as a burst of reward coins, in a loop of
// twelve frames: once the turned images are made and each has been drawn, a frame allocates
// nothing (ours or SDL's), and every disc is centred where it was drawn.
TEST(SdlSteadyDrawTest, SpinningParticlesOfManySizesAllocateNothing) {
    SdlTest::CountSdlAllocations();
    Offscreen screen;
    screen.WriteArt("coin.svg", DiscSvg());
    screen.Open();
    auto& renderer = screen.Renderer();
    const auto coin = renderer.FindSprite("coin");
    int frame = 0;
    auto centre = [](int i) { return Engine::UI::Vec2{35.0f + static_cast<float>(i % 8) * 65, 35.0f + static_cast<float>(i / 8) * 65}; };
    auto size = [](int i) { return 8.0f + static_cast<float>(i); };
    auto paint = [&](Engine::UI::IRenderer& r) {
        for (int i = 0; i < 50; ++i) {
            const auto at = centre(i);
            const float side = size(i);
            r.DrawSprite(SpriteDraw{.sprite = coin,
                                    .dest = {at.x - side / 2, at.y - side / 2, side, side},
                                    .tint = {255, 255, 255, static_cast<std::uint8_t>(i % 2 == 0 ? 255 : 200)},
                                    .rotationDegrees = static_cast<float>(((frame % 12) * 30 + i * 7) % 360)});
        }
    };
    screen.driver->SetDraw(paint);
    // Until every step of every size is made (a spin makes the rest ahead).
    long made = -1;
    for (int settled = 0; frame < 400 && settled < 10; ++frame) {
        screen.driver->Frame();
        const long now = renderer.Rotations().Stats().Rotations;
        settled = now == made ? settled + 1 : 0;
        made = now;
    }
    ASSERT_LT(frame, 400) << "the turned images never settled";
    EXPECT_EQ(renderer.Rotations().Stats().Evictions, 0);
    // An eighth of a turn: the box is the turned square's, the image only the disc's.
    const auto eighth = renderer.Rotations().Get(coin, 40, 40, SdlRotationCache::Steps(40, 40) / 8);
    ASSERT_NE(eighth.Texture, nullptr);
    EXPECT_EQ(eighth.BoxWidth, 58);
    EXPECT_LE(eighth.Width, 42);
    EXPECT_LE(eighth.Height, 42);
    EXPECT_NEAR(eighth.OffsetX * 2 + eighth.Width, eighth.BoxWidth, 1);
    // SDL plans a texture's copy at its first draw: one more loop draws every one.
    for (int i = 0; i < 12; ++i, ++frame) screen.driver->Frame();

    const long sdlBefore = SdlTest::SdlAllocations();
    EngineTest::CountAllocations(true);
    for (int i = 0; i < 12; ++i, ++frame) screen.driver->Frame();
    EngineTest::CountAllocations(false);
    EXPECT_EQ(EngineTest::Allocations(), 0);
    EXPECT_EQ(SdlTest::SdlAllocations() - sdlBefore, 0);

    screen.Draw(paint);
    for (int i = 0; i < 50; ++i) {
        const auto at = centre(i);
        const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
        const int reach = static_cast<int>(size(i) / 2) + 3;
        SCOPED_TRACE(i);
        const std::uint32_t middle = screen.Pixel(x, y);
        EXPECT_NEAR(Channel(middle, 16), i % 2 == 0 ? 0xF0 : 0xF0 * 200 / 255, 2);
        EXPECT_NEAR(Channel(middle, 8), i % 2 == 0 ? 0xC0 : 0xC0 * 200 / 255, 2);
        for (const auto& [dx, dy] : {std::pair{reach, 0}, std::pair{-reach, 0}, std::pair{0, reach}, std::pair{0, -reach}})
            EXPECT_EQ(screen.Pixel(x + dx, y + dy), SteadyBlack) << dx << "," << dy;
        // Just inside the rim on all four sides: the disc is not shifted.
        const int inside = static_cast<int>(size(i) / 2) - 3;
        if (inside <= 0) continue;
        for (const auto& [dx, dy] :
             {std::pair{inside, 0}, std::pair{-inside, 0}, std::pair{0, inside}, std::pair{0, -inside}}) {
            EXPECT_GT(Channel(screen.Pixel(x + dx, y + dy), 16), 0x80) << dx << "," << dy;
        }
    }
}

// Fills of the whole screen are held back: they change the clear's colour, or join the next
// such fill, or are drawn before whatever comes next — the pixels are those of drawing each in
// turn.
TEST(SdlSteadyDrawTest, WholeScreenFillsLookAsIfDrawnInTurn) {
    Offscreen screen;
    screen.Open();
    const Engine::UI::Rect all{0, 0, 540, 960};
    struct Probe {
        int x, y;
        int r, g, b;
    };
    struct Case {
        const char* name;
        std::function<void(Engine::UI::IRenderer&)> paint;
        std::vector<Probe> probes;
    };
    const std::vector<Case> cases = {
        {"a translucent fill over the clear",
         [&](Engine::UI::IRenderer& r) { r.FillRect(all, Color{0, 0, 255, 128}); },
         {{10, 10, 0, 0, 128}, {530, 950, 0, 0, 128}}},
        {"an opaque fill, then a dim, over the clear",
         [&](Engine::UI::IRenderer& r) {
             r.FillRect(all, Color{255, 255, 255, 255});
             r.FillRect(all, Color{0, 0, 0, 128});
         },
         {{10, 10, 127, 127, 127}}},
        {"two dims in a row over a drawn half",
         [&](Engine::UI::IRenderer& r) {
             r.FillRect({0, 0, 540, 480}, Color{255, 255, 255, 255});
             r.FillRect(all, Color{0, 0, 0, 128});
             r.FillRect(all, Color{0, 0, 0, 128});
         },
         {{10, 10, 64, 64, 64}, {10, 900, 0, 0, 0}}},
        {"a dim, then a rectangle above it",
         [&](Engine::UI::IRenderer& r) {
             r.FillRect({0, 0, 540, 480}, Color{255, 255, 255, 255});
             r.FillRect(all, Color{0, 0, 0, 128});
             r.FillRect({100, 100, 50, 50}, Color{0, 255, 0, 255});
         },
         {{120, 120, 0, 255, 0}, {300, 300, 127, 127, 127}}},
        {"a dim, then a clip: the dim is not clipped",
         [&](Engine::UI::IRenderer& r) {
             r.FillRect({0, 0, 540, 480}, Color{255, 255, 255, 255});
             r.FillRect(all, Color{0, 0, 0, 128});
             r.PushClip({0, 0, 100, 100});
             r.FillRect({0, 0, 540, 960}, Color{255, 0, 0, 255});
             r.PopClip();
         },
         {{50, 50, 255, 0, 0}, {300, 300, 127, 127, 127}, {300, 900, 0, 0, 0}}},
        {"a fill of the whole screen inside a smaller clip is clipped",
         [&](Engine::UI::IRenderer& r) {
             r.PushClip({0, 0, 100, 100});
             r.FillRect(all, Color{0, 0, 255, 255});
             r.FillRect(all, Color{255, 0, 0, 128});
             r.PopClip();
         },
         {{50, 50, 128, 0, 127}, {300, 300, 0, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int frame = 0; frame < 2; ++frame) {
            screen.Draw(c.paint);
            for (const Probe& p : c.probes) {
                const std::uint32_t pixel = screen.Pixel(p.x, p.y);
                EXPECT_NEAR(Channel(pixel, 16), p.r, 3) << p.x << "," << p.y;
                EXPECT_NEAR(Channel(pixel, 8), p.g, 3) << p.x << "," << p.y;
                EXPECT_NEAR(Channel(pixel, 0), p.b, 3) << p.x << "," << p.y;
            }
        }
    }
}

// The clear is left out only when the first thing drawn covers the whole screen opaquely.
TEST(SdlSteadyDrawTest, TheClearIsLeftOutOnlyUnderAnOpaqueFullScreenImage) {
    Offscreen screen;
    screen.WriteArt("green.svg", SdlTest::SolidSvg(64, "#00ff00"));
    auto settings = screen.Settings(540, 960);
    settings.ClearColor = {0, 0, 255, 255};
    screen.Open(settings);
    auto& renderer = screen.Renderer();
    const auto green = renderer.FindSprite("green");
    struct Case {
        const char* name;
        Engine::UI::Rect dest;
        Color tint;
        Engine::UI::Rect clip;  // empty: none
        bool skipped;
        std::uint32_t corner;  // the last pixel, (539, 959)
    };
    for (const Case& c : {
             Case{"covering, overhanging", {-20, -30, 600, 1000}, {255, 255, 255, 255}, {}, true, SteadyGreen},
             Case{"a pixel short", {0, 0, 540, 959}, {255, 255, 255, 255}, {}, false, SteadyBlue},
             Case{"inside a smaller clip", {0, 0, 540, 960}, {255, 255, 255, 255}, {0, 0, 100, 100}, false, SteadyBlue},
             Case{"inside a full-screen clip", {0, 0, 540, 960}, {255, 255, 255, 255}, {0, 0, 540, 960}, true, SteadyGreen},
             // Last: once drawn translucent, an image stays blended (see the next test).
             Case{"translucent", {0, 0, 540, 960}, {255, 255, 255, 128}, {}, false, 0x008080},
         }) {
        SCOPED_TRACE(c.name);
        auto paint = [&](Engine::UI::IRenderer& r) {
            if (c.clip.w > 0) r.PushClip(c.clip);
            r.DrawSprite(SpriteDraw{.sprite = green, .dest = c.dest, .tint = c.tint});
            if (c.clip.w > 0) r.PopClip();
        };
        for (int i = 0; i < 3; ++i) screen.Draw(paint);  // the exact raster from the third
        const long before = renderer.ClearsSkipped();
        screen.Draw(paint);
        EXPECT_EQ(renderer.ClearsSkipped() - before, c.skipped ? 1 : 0);
        const std::uint32_t corner = screen.Pixel(539, 959);
        for (int shift : {16, 8, 0}) EXPECT_NEAR(Channel(corner, shift), Channel(c.corner, shift), 2) << shift;
        const std::uint32_t image = screen.Pixel(50, 50);
        const std::uint32_t expected = c.tint.a == 255 ? SteadyGreen : 0x008080u;
        for (int shift : {16, 8, 0}) EXPECT_NEAR(Channel(image, shift), Channel(expected, shift), 2) << shift;
    }
}

// Large translucent fills (blended straight into the frame) blend as small ones (SDL's fill) do,
// and respect the clip; an opaque sprite drawn translucent still blends, and once it has been, it
// stays blended (its opaque draws 1/255 off) so SDL does not plan its copy again at every draw.
TEST(SdlSteadyDrawTest, LargeFillsAndOpaqueImagesBlendAsSmallFillsDo) {
    Offscreen screen;
    screen.WriteArt("green.svg", SdlTest::SolidSvg(64, "#00ff00"));
    screen.Open();
    const auto green = screen.Renderer().FindSprite("green");
    auto paint = [&](Engine::UI::IRenderer& r) {
        r.FillRect({0, 0, 540, 600}, Color{255, 255, 255, 255});
        r.FillRect({0, 0, 540, 500}, Color{255, 0, 0, 100});    // large
        r.FillRect({0, 520, 40, 40}, Color{255, 0, 0, 100});    // small, same colour
        r.FillRect({100, 520, 40, 40}, Color{0, 0, 255, 100});  // small, another colour
        r.PushClip({0, 650, 300, 300});
        r.FillRect({0, 620, 540, 340}, Color{255, 0, 0, 128});  // large, clipped
        r.PopClip();
        r.DrawSprite(SpriteDraw{.sprite = green, .dest = {400, 520, 64, 64}, .tint = {255, 255, 255, 128}});
        r.DrawSprite(SpriteDraw{.sprite = green, .dest = {300, 520, 64, 64}});
        r.DrawSprite(SpriteDraw{.sprite = green, .dest = {200, 520, 64, 64}, .tint = {255, 255, 255, 128}});
    };
    for (int i = 0; i < 4; ++i) screen.Draw(paint);
    const std::uint32_t large = screen.Pixel(270, 250), small = screen.Pixel(20, 540);
    EXPECT_EQ(Channel(large, 16), 255);
    EXPECT_NEAR(Channel(large, 8), 155, 2);
    for (int shift : {16, 8, 0}) EXPECT_NEAR(Channel(large, shift), Channel(small, shift), 2) << shift;
    EXPECT_NEAR(Channel(screen.Pixel(120, 540), 0), 255, 1);
    EXPECT_NEAR(Channel(screen.Pixel(120, 540), 16), 155, 2);
    EXPECT_NEAR(Channel(screen.Pixel(150, 750), 16), 128, 2);  // red over black, inside the clip
    EXPECT_EQ(screen.Pixel(150, 640), SteadyBlack);
    EXPECT_EQ(screen.Pixel(350, 750), SteadyBlack);
    for (int x : {420, 220}) {
        const std::uint32_t pixel = screen.Pixel(x, 540);
        EXPECT_NEAR(Channel(pixel, 16), 127, 2) << x;  // green half over white
        EXPECT_EQ(Channel(pixel, 8), 255) << x;
    }
    const std::uint32_t opaque = screen.Pixel(320, 540);
    EXPECT_EQ(Channel(opaque, 8), 255);
    EXPECT_LE(Channel(opaque, 16), 2);
    EXPECT_LE(Channel(opaque, 0), 2);
}

// A sprite at a fractional position is rasterized at the pixels its snapped edges span, so it
// is a 1:1 copy that fills them exactly.
TEST(SdlSteadyDrawTest, RastersSpanTheSnappedEdges) {
    SdlTest::CountSdlAllocations();
    Offscreen screen;
    screen.WriteArt("green.svg", SdlTest::SolidSvg(64, "#00ff00"));
    screen.Open();
    const auto green = screen.Renderer().FindSprite("green");
    // 0.3 .. 100.7 snaps to 0 .. 101: 101 pixels, though the width rounds to 100.
    auto paint = [&](Engine::UI::IRenderer& r) {
        r.DrawSprite(SpriteDraw{.sprite = green, .dest = {0.3f, 10.4f, 100.4f, 50.3f}});
    };
    screen.driver->SetDraw(paint);
    screen.driver->RunFrames(3);
    const long sdlBefore = SdlTest::SdlAllocations();
    screen.driver->Frame();
    EXPECT_EQ(SdlTest::SdlAllocations() - sdlBefore, 0) << "a stretched copy allocates";
    screen.Draw(paint);
    EXPECT_EQ(screen.Pixel(0, 10), SteadyGreen);
    EXPECT_EQ(screen.Pixel(100, 60), SteadyGreen);
    EXPECT_EQ(screen.Pixel(101, 30), SteadyBlack);
    EXPECT_EQ(screen.Pixel(50, 61), SteadyBlack);
}

// After a device reset the turned images are made again: the frame (with a dim) looks the same.
TEST(SdlSteadyDrawTest, TurnedImagesAreRemadeAfterADeviceReset) {
    Offscreen screen;
    screen.WriteArt("halves.svg", HalvesSvg(40));
    screen.Open();
    const auto halves = screen.Renderer().FindSprite("halves");
    auto paint = [&](Engine::UI::IRenderer& r) {
        r.FillRect({0, 0, 540, 480}, Color{255, 255, 255, 255});
        r.FillRect({0, 0, 540, 960}, Color{0, 0, 0, 100});
        r.DrawSprite(SpriteDraw{.sprite = halves, .dest = {100, 100, 40, 40}, .rotationDegrees = 30});
    };
    for (int i = 0; i < 4; ++i) screen.Draw(paint);
    const std::vector<std::uint32_t> before = screen.pixels;
    SDL_Event e{};
    e.type = SDL_RENDER_DEVICE_RESET;
    screen.driver->HandleEvent(e);
    for (int i = 0; i < 2; ++i) screen.Draw(paint);
    EXPECT_EQ(screen.pixels, before);
}

}  // namespace SdlSteadyDraw
