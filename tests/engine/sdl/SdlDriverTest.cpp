// The SDL driver's frames, time, lifecycle and display on the offscreen video driver.
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/CaptureLogger.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "tests/engine/sdl/SdlTestSupport.h"

namespace {

using Engine::SdlDriverSettings;
using Engine::Time;
using SdlTest::Offscreen;

// Offscreen frames run on virtual time: each frame is exactly the frame length, RunFor lands
// exactly on its end, and every frame is drawn.
TEST(SdlDriverTest, VirtualTimeAdvancesExactly) {
    Offscreen screen;
    screen.Open();
    screen.driver->RunFor(1.0);
    EXPECT_EQ(Time::FrameCount(), 30);
    EXPECT_DOUBLE_EQ(Time::RealtimeSinceStartup(), 1.0);
    EXPECT_NEAR(Time::GameTime(), 1.0, 1e-6);  // game time sums float deltas
    screen.driver->RunFor(0.05);               // one full frame and a shortened one
    EXPECT_EQ(Time::FrameCount(), 32);
    EXPECT_DOUBLE_EQ(Time::RealtimeSinceStartup(), 1.05);
    screen.driver->RunFrames(3);
    EXPECT_NEAR(Time::RealtimeSinceStartup(), 1.15, 1e-12);
    EXPECT_EQ(screen.driver->FramesRendered(), 35);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 1.0f / 30);
}

// Run paces real-time frames (each waits out its frame length) and gives each the measured time
// since the previous one; real time is their sum.
TEST(SdlDriverTest, RealTimeFramesArePacedAndMeasured) {
    Offscreen screen;
    screen.Open();
    std::vector<double> deltas;
    screen.driver->SetAfterFrame([&] {
        deltas.push_back(Time::UnscaledDeltaTime());
        if (deltas.size() == 4) screen.app.Quit();
    });
    const Uint64 start = SDL_GetTicks64();
    screen.driver->Run();
    ASSERT_EQ(deltas.size(), 4u);
    EXPECT_GE(SDL_GetTicks64() - start, 90u);
    for (std::size_t i = 1; i < deltas.size(); ++i) EXPECT_GT(deltas[i], 0.025) << i;
    double sum = 0;
    for (double d : deltas) sum += d;
    EXPECT_NEAR(Time::RealtimeSinceStartup(), sum, 1e-4);
}

// Suspended in real time, no frame runs but the time away is counted, as the game clock needs
// after a resume.
TEST(SdlDriverTest, RealTimeCountsTheTimeSuspended) {
    Offscreen screen;
    screen.Open();
    SDL_Event background{};
    background.type = SDL_APP_WILLENTERBACKGROUND;
    SDL_PushEvent(&background);
    screen.driver->SetAfterFrame([&] { screen.app.Quit(); });
    std::thread comesBack([] {
        SDL_Delay(250);
        SDL_Event foreground{};
        foreground.type = SDL_APP_DIDENTERFOREGROUND;
        SDL_PushEvent(&foreground);
    });
    screen.driver->Run();
    comesBack.join();
    EXPECT_EQ(Time::FrameCount(), 1);
    EXPECT_GE(Time::RealtimeSinceStartup(), 0.24);
    EXPECT_LT(Time::GameTime(), 0.2) << "only the frame after the resume";
}

// The hooks run around each frame: before it (input not yet taken), the draw hook after the
// Application's frame, the after hook once the frame is presented.
TEST(SdlDriverTest, HooksRunAroundEachFrame) {
    Offscreen screen;
    screen.Open();
    std::vector<std::string> calls;
    screen.driver->SetBeforeFrame([&] { calls.push_back("before " + std::to_string(Time::FrameCount())); });
    screen.driver->SetDraw(
        [&](Engine::UI::IRenderer&) { calls.push_back("draw " + std::to_string(Time::FrameCount())); });
    screen.driver->SetAfterFrame([&] { calls.push_back("after " + std::to_string(Time::FrameCount())); });
    screen.driver->RunFrames(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"before 0", "draw 1", "after 1", "before 1", "draw 2", "after 2"}));
}

class PauseProbe : public Engine::Component {
public:
    std::vector<bool> pauses;

protected:
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
};

// Going to the background (or minimizing) suspends the app: no frames, only real time passes;
// it resumes when every reason is gone. Quitting stops the loops.
TEST(SdlDriverTest, LifecycleEventsSuspendResumeAndQuit) {
    Offscreen screen;
    PauseProbe* probe = nullptr;
    screen.app.Scenes().AddScene(
        "probe", [&](Engine::Scene& scene) { probe = &scene.CreateObject("probe").AddComponent<PauseProbe>(); });
    screen.app.Boot(0);
    screen.Open();
    auto push = [](Uint32 type, Uint8 windowEvent = 0) {
        SDL_Event e{};
        e.type = type;
        e.window.event = windowEvent;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    };
    screen.driver->RunFrames(3);
    push(SDL_APP_WILLENTERBACKGROUND);
    screen.driver->RunFor(10.0);
    EXPECT_TRUE(screen.app.IsSuspended());
    EXPECT_EQ(Time::FrameCount(), 3);
    EXPECT_DOUBLE_EQ(Time::RealtimeSinceStartup(), 10.1);
    EXPECT_NEAR(Time::GameTime(), 0.1, 1e-6);
    push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED);
    push(SDL_APP_DIDENTERFOREGROUND);
    screen.driver->Frame();
    EXPECT_TRUE(screen.app.IsSuspended()) << "still minimized";
    push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED);
    screen.driver->Frame();
    EXPECT_FALSE(screen.app.IsSuspended());
    EXPECT_EQ(Time::FrameCount(), 4);
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->pauses, (std::vector<bool>{true, false}));

    push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST);
    screen.driver->Frame();
    EXPECT_TRUE(screen.app.IsSuspended());
    push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED);
    screen.driver->Frame();
    EXPECT_FALSE(screen.app.IsSuspended());

    push(SDL_QUIT);
    screen.driver->RunFor(60.0);
    EXPECT_TRUE(screen.app.QuitRequested());
    EXPECT_EQ(Time::FrameCount(), 5);
}

// Without a display the driver says what to do instead, and leaves nothing set on the app.
TEST(SdlDriverTest, NoDisplayIsAClearError) {
    SdlTest::ScopedEnv env("SDL_VIDEODRIVER", "no-such-video-driver");
    Engine::Application app;
    Engine::SdlDriver driver(app);
    std::string error;
    EXPECT_FALSE(driver.Open(&error));
    EXPECT_EQ(error.rfind("no display available (", 0), 0u) << error;
    EXPECT_NE(error.find("); run with --video offscreen or --headless"), std::string::npos) << error;
    EXPECT_FALSE(driver.IsOpen());
    EXPECT_EQ(app.Display(), nullptr);
    EXPECT_EQ(app.Input(), nullptr);
    driver.RunFor(1.0);  // nothing to run, nothing breaks
    EXPECT_EQ(Time::FrameCount(), 0);
}

// The logical size keeps the 540x960 reference inside the window; pixels per point follow.
TEST(SdlDriverTest, LogicalSizeFollowsTheWindow) {
    struct Case {
        int w, h;
        float logicalW, logicalH, scale;
    };
    for (const Case c :
         {Case{540, 960, 540, 960, 1}, Case{1080, 1920, 540, 960, 2}, Case{1080, 2340, 540, 1170, 2},
          Case{1536, 2048, 720, 960, 2048.0f / 960}, Case{960, 540, 960 * 960.0f / 540, 960, 540.0f / 960}}) {
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h);
        Offscreen screen;
        screen.Open(c.w, c.h);
        auto& display = screen.driver->Display();
        EXPECT_EQ(display.PixelWidth(), c.w);
        EXPECT_EQ(display.PixelHeight(), c.h);
        EXPECT_NEAR(display.LogicalSize().x, c.logicalW, 1e-3f);
        EXPECT_NEAR(display.LogicalSize().y, c.logicalH, 1e-3f);
        EXPECT_FLOAT_EQ(display.PixelScale(), c.scale);
        EXPECT_EQ(display.SafeArea(), (Engine::UI::Rect{0, 0, display.LogicalSize().x, display.LogicalSize().y}));
        EXPECT_EQ(screen.app.Display(), &display);
        // The whole logical screen covers the whole window.
        screen.Draw([&](Engine::UI::IRenderer& r) {
            r.FillRect({0, 0, display.LogicalSize().x, display.LogicalSize().y}, {255, 255, 255, 255});
        });
        EXPECT_EQ(screen.Pixel(c.w - 1, c.h - 1), 0xFFFFFFu);
        EXPECT_EQ(screen.Pixel(0, 0), 0xFFFFFFu);
    }
    const auto layout = Engine::SdlDisplay::LayoutFor(1080, 2340);
    EXPECT_EQ(layout.Logical, (Engine::UI::Vec2{540, 1170}));

    Offscreen screen;
    screen.Open(1080, 2340);
    screen.driver->Display().SetSafeInsets({0, 44, 0, 34});
    EXPECT_EQ(screen.driver->Display().SafeArea(), (Engine::UI::Rect{0, 44, 540, 1092}));
}

// A resized window changes the logical size and the pointer's mapping at once.
TEST(SdlDriverTest, ResizingRefreshesTheDisplay) {
    Offscreen screen;
    screen.Open();
    SDL_SetWindowSize(screen.driver->Window(), 1080, 1920);
    screen.driver->Frame();
    EXPECT_EQ(screen.driver->Display().PixelWidth(), 1080);
    EXPECT_FLOAT_EQ(screen.driver->Display().PixelScale(), 2);
    screen.Draw([](Engine::UI::IRenderer& r) { r.FillRect({500, 900, 40, 60}, {255, 0, 0, 255}); });
    EXPECT_EQ(screen.Pixel(1079, 1919), 0xFF0000u);
}

// A screenshot is a PNG of the last presented frame; an unwritable path is a clear error.
TEST(SdlDriverTest, ScreenshotWritesAReadablePng) {
    Offscreen screen;
    screen.Open();
    screen.driver->SetDraw([](Engine::UI::IRenderer& r) { r.FillRect({10, 10, 100, 50}, {255, 0, 0, 255}); });
    std::string error;
    bool saved = false;
    const auto path = screen.content.Path() / "shots" / "frame.png";
    screen.driver->SetAfterFrame([&] { saved = screen.driver->Display().SaveScreenshot(path.string(), &error); });
    screen.driver->Frame();
    ASSERT_TRUE(saved) << error;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(argb, nullptr);
    EXPECT_EQ(argb->w, 540);
    EXPECT_EQ(argb->h, 960);
    auto pixel = [&](int x, int y) {
        return SdlTest::Rgb(static_cast<const std::uint32_t*>(argb->pixels)[y * argb->pitch / 4 + x]);
    };
    EXPECT_EQ(pixel(50, 30), 0xFF0000u);
    EXPECT_EQ(pixel(200, 200), 0x000000u);
    SDL_FreeSurface(argb);

    Offscreen::Write(screen.content.Path() / "file", "x");
    const std::string bad = (screen.content.Path() / "file" / "x.png").string();
    EXPECT_FALSE(screen.driver->Display().SaveScreenshot(bad, &error));
    EXPECT_EQ(error.rfind("screenshot " + bad + ": ", 0), 0u) << error;
}

// --video and --size as the command line gives them.
TEST(SdlDriverTest, SettingsParse) {
    struct Case {
        const char* text;
        bool ok;
        int w, h;
    };
    for (const Case c : {Case{"540x960", true, 540, 960},
                         {"1080X2340", true, 1080, 2340},
                         {"720*1280", true, 720, 1280},
                         {"540", false, 1, 1},
                         {"x960", false, 1, 1},
                         {"540x", false, 1, 1},
                         {"-5x10", false, 1, 1},
                         {"540x960x2", false, 1, 1},
                         {"0x0", false, 1, 1},
                         {"99999x10", false, 1, 1}}) {
        int w = 1, h = 1;
        EXPECT_EQ(SdlDriverSettings::ParseSize(c.text, w, h), c.ok) << c.text;
        EXPECT_EQ(w, c.w) << c.text;
        EXPECT_EQ(h, c.h) << c.text;
    }
    SdlDriverSettings::Video video = SdlDriverSettings::Video::Window;
    EXPECT_TRUE(SdlDriverSettings::ParseVideo("offscreen", video));
    EXPECT_EQ(video, SdlDriverSettings::Video::Offscreen);
    EXPECT_TRUE(SdlDriverSettings::ParseVideo("window", video));
    EXPECT_EQ(video, SdlDriverSettings::Video::Window);
    EXPECT_FALSE(SdlDriverSettings::ParseVideo("fullscreen", video));
}

}  // namespace
