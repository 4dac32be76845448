/*
 * Runs an Application on virtual time and checks how frames, clocks and key state respond. The
 * fixture boots a scene holding one component that counts its own updates; the tests then advance
 * the driver by seconds, by frames or until a condition holds, and check the count, the static
 * Time clocks or the keys. Expected absolute times start from zero because the fixture is built
 * anew for each test.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/headless/HeadlessDriver.h"

namespace {

using Engine::Time;

struct FrameCounter : Engine::Component {
    long frames = 0;
    double lastDelta = 0;
    bool quitAt100 = false;
    int keyDownFrames = 0;
    void Update() override {
        ++frames;
        lastDelta = Time::DeltaTime();
        if (quitAt100 && frames == 100) App().Quit();
        if (App().Input() != nullptr && App().Input()->GetKeyDown(Engine::KeyCode::P)) ++keyDownFrames;
    }
};

struct HeadlessDriverTest : ::testing::Test {
    Engine::Application app;
    // 0.5 s is the frame length used wherever a test passes none.
    Engine::HeadlessDriver driver{app, 0.5};
    FrameCounter* counter = nullptr;
    void SetUp() override {
        app.Scenes().AddScene(
            "s", [this](Engine::Scene& s) { counter = &s.CreateObject("c").AddComponent<FrameCounter>(); });
        app.Boot(0);
    }
};

TEST_F(HeadlessDriverTest, RunForAdvancesExactlyAndShortensTheLastFrame) {
    struct Case {
        double seconds, frameLength;
        long frames;
        double lastDelta;
    };
    // 1.0 s in frames of 0.3 s gives three full frames and a last one of 0.1 s. In the third row
    // rounding must not leave a sliver of time that would become an eleventh frame.
    const Case cases[] = {{10.0, 0.5, 20, 0.5}, {1.0, 0.3, 4, 0.1}, {1.0 / 3.0, 1.0 / 30.0, 10, 1.0 / 30.0}};
    for (const Case& c : cases) {
        const double start = Time::RealtimeSinceStartup();
        const long before = counter->frames;
        driver.RunFor(c.seconds, c.frameLength);
        EXPECT_EQ(Time::RealtimeSinceStartup(), start + c.seconds);  // exact: no drift
        EXPECT_EQ(counter->frames - before, c.frames);
        EXPECT_NEAR(counter->lastDelta, c.lastDelta, 1e-6);
    }
}

TEST_F(HeadlessDriverTest, ADayOfPlayRunsAsFramesOnVirtualTime) {
    driver.RunFor(86'400.0, 1.0);
    EXPECT_EQ(counter->frames, 86'400);
    EXPECT_DOUBLE_EQ(Time::RealtimeSinceStartup(), 86'400.0);
    EXPECT_DOUBLE_EQ(Time::GameTime(), 86'400.0);
}

TEST_F(HeadlessDriverTest, WhileSuspendedNoFramesRunAndOnlyRealTimePasses) {
    driver.RunFrames(2);
    driver.Suspend();
    driver.RunFor(100.0);
    driver.RunFrames(10);
    driver.AdvanceRealTime(50.0);
    EXPECT_EQ(counter->frames, 2);
    driver.Resume();
    driver.Frame();
    EXPECT_EQ(counter->frames, 3);
    // Two frames give 1.0, RunFor 100, ten suspended frames 5.0, the explicit advance 50 and the
    // frame after Resume 0.5. Game time counts just the three frames that ran, and the long gap
    // does not show up in DeltaTime.
    EXPECT_DOUBLE_EQ(Time::RealtimeSinceStartup(), 1.0 + 100.0 + 5.0 + 50.0 + 0.5);
    EXPECT_DOUBLE_EQ(Time::GameTime(), 1.5);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.5f);
}

TEST_F(HeadlessDriverTest, StopsOnceTheAppAsksToQuit) {
    counter->quitAt100 = true;
    // 1000 s would be 2000 frames of 0.5 s; the quit request in frame 100 ends the run early.
    driver.RunFor(1000.0);
    EXPECT_EQ(counter->frames, 100);
    EXPECT_TRUE(app.QuitRequested());
}

TEST_F(HeadlessDriverTest, RunUntilStopsWhenTheConditionHoldsOrTimeIsUp) {
    EXPECT_TRUE(driver.RunUntil([this] { return counter->frames == 7; }, 100.0));
    EXPECT_EQ(counter->frames, 7);
    const double start = Time::RealtimeSinceStartup();
    EXPECT_FALSE(driver.RunUntil([] { return false; }, 2.0));
    EXPECT_DOUBLE_EQ(Time::RealtimeSinceStartup() - start, 2.0);
}

TEST_F(HeadlessDriverTest, APressedKeyIsDownForExactlyOneFrame) {
    driver.Input().PressKey(Engine::KeyCode::P);
    driver.RunFrames(3);
    EXPECT_EQ(counter->keyDownFrames, 1);
    driver.Input().HoldKey(Engine::KeyCode::P);
    driver.Frame();
    EXPECT_TRUE(driver.Input().GetKey(Engine::KeyCode::P));
    driver.Frame();
    EXPECT_TRUE(driver.Input().GetKey(Engine::KeyCode::P));
    EXPECT_FALSE(driver.Input().GetKeyDown(Engine::KeyCode::P));
    driver.Input().ReleaseKey(Engine::KeyCode::P);
    EXPECT_FALSE(driver.Input().GetKey(Engine::KeyCode::P));
    // One count comes from the press and one from the first held frame; the second held frame adds
    // none.
    EXPECT_EQ(counter->keyDownFrames, 2);
}

}  // namespace
