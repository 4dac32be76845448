/*
 * Checks when coroutine routines resume, what stops them and what they leave behind. Runner
 * supplies small routines that record the frame they resume in or count their steps, and the
 * fixture puts one Runner in a booted scene with frames of 0.25 s. StartRoutine runs a routine up
 * to its first wait; after that it moves only when the driver runs a frame. Two parameterised
 * suites cover the kinds of wait and the ways to stop, and single tests cover order, exceptions,
 * refusal and allocations.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/CaptureLogger.h"
#include "engine/core/Time.h"
#include "engine/headless/HeadlessDriver.h"
#include "tests/engine/AllocationCounter.h"

namespace {

using Engine::Time;

enum class Wait { NextFrame, GameSeconds, RealSeconds, Until };

class Runner : public Engine::Component {
public:
    // Negative means not resumed yet; the wait test loops on this value.
    long resumedFrame = -1;
    double resumedAt = -1;
    bool flag = false;
    int steps = 0;
    bool localDestroyed = false;
    std::string* order = nullptr;

    // Suspends once in the chosen way, then records the frame and time at which it came back.
    Engine::Routine WaitOnce(Wait kind, double seconds) {
        switch (kind) {
            case Wait::NextFrame:
                co_await Engine::NextFrame{};
                break;
            case Wait::GameSeconds:
                co_await Engine::WaitSeconds{seconds};
                break;
            case Wait::RealSeconds:
                co_await Engine::WaitRealSeconds{seconds};
                break;
            case Wait::Until:
                co_await Engine::WaitUntil{[this] { return flag; }};
                break;
        }
        resumedFrame = Time::FrameCount();
        resumedAt = Time::RealtimeSinceStartup();
    }

    // Counts one step per frame forever; a local object notes when the frame is destroyed.
    // The counters live outside the component, so they can be read after it is gone.
    Engine::Routine Forever(int* counter, bool* destroyed) {
        struct Local {
            bool* destroyed;
            // Locals of a coroutine live in its frame, so this destructor runs when the frame is
            // freed, even though the loop never ends.
            ~Local() { *destroyed = true; }
        } local{destroyed};
        while (true) {
            co_await Engine::NextFrame{};
            ++*counter;
        }
    }
    // Counts into the component's own fields, so it suits tests in which the runner stays alive.
    Engine::Routine Forever() { return Forever(&steps, &localDestroyed); }

    Engine::Routine StopsItself() {
        co_await Engine::NextFrame{};
        ++steps;
        // Stopping itself does not cut the routine off here: the body goes on to the next wait and
        // is never resumed from it.
        StopRoutine(self);
        co_await Engine::NextFrame{};
        ++steps;  // never reached
    }
    // The caller must store the handle from StartRoutine here before the first frame, since
    // StopsItself reads it when it resumes.
    Engine::RoutineHandle self;

    Engine::Routine Tagged(char tag) {
        while (true) {
            co_await Engine::NextFrame{};
            *order += tag;
        }
    }

    // Passes through each kind of wait in turn. The condition of the last one holds from the
    // start, so it costs a single frame.
    Engine::Routine Mixed() {
        while (true) {
            co_await Engine::NextFrame{};
            co_await Engine::WaitSeconds{0.5};
            co_await Engine::WaitRealSeconds{0.5};
            co_await Engine::WaitUntil{[this] { return steps >= 0; }};
            ++steps;
        }
    }

    // Has no wait at all, so it finishes inside StartRoutine.
    Engine::Routine EndsAtOnce() {
        ++steps;
        co_return;
    }

    Engine::Routine Throws() {
        co_await Engine::NextFrame{};
        throw std::runtime_error("routine failed");
    }
};

struct RoutineTest : ::testing::Test {
    Engine::Application app;
    Engine::HeadlessDriver driver{app, 0.25};
    Runner* runner = nullptr;

    void SetUp() override {
        app.Scenes().AddScene("s",
                              [this](Engine::Scene& s) { runner = &s.CreateObject("runner").AddComponent<Runner>(); });
        app.Boot(0);
    }
};

// Frames are counted from 1, and expectedFrame is the one in which the routine must resume.
struct WaitCase {
    const char* name;
    Wait kind;
    double seconds;
    float timeScale;
    long suspendAfterFrame;  // -1: never
    double suspendedSeconds;
    long flagAfterFrame;  // for Until: set between frames; -1: set before starting
    long expectedFrame;
};

class RoutineWaits : public RoutineTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(RoutineWaits, ResumesInTheExpectedFrame) {
    const WaitCase& c = GetParam();
    Time::SetTimeScale(c.timeScale);
    if (c.kind == Wait::Until && c.flagAfterFrame < 0) runner->flag = true;
    runner->StartRoutine(runner->WaitOnce(c.kind, c.seconds));
    // The limit of 40 frames keeps a wait that never ends from hanging the test; resumedFrame then
    // stays -1 and the check fails.
    for (long frame = 1; frame <= 40 && runner->resumedFrame < 0; ++frame) {
        driver.Frame();
        // Set after the frame has run, so the routine can first see it one frame later: a flag set
        // after frame 3 resumes it in frame 4.
        if (frame == c.flagAfterFrame) runner->flag = true;
        if (frame == c.suspendAfterFrame) {
            driver.Suspend();
            driver.AdvanceRealTime(c.suspendedSeconds);
            driver.Resume();
        }
    }
    EXPECT_EQ(runner->resumedFrame, c.expectedFrame);
}

// With frames of 0.25 s, 1.0 s is reached in frame 4, and 0.6 s in frame 3, where 0.75 s have
// passed. A time scale of 0.5 makes a frame worth 0.125 s of game time, hence 8. A suspension of
// 100 s after frame 1 adds nothing to game time, still 4, but covers the whole 10 s real wait,
// which ends in frame 2.
INSTANTIATE_TEST_SUITE_P(
    Kinds, RoutineWaits,
    ::testing::Values(WaitCase{"NextFrame", Wait::NextFrame, 0, 1.0f, -1, 0, -1, 1},
                      WaitCase{"GameSecondsWholeFrames", Wait::GameSeconds, 1.0, 1.0f, -1, 0, -1, 4},
                      WaitCase{"GameSecondsBetweenFrames", Wait::GameSeconds, 0.6, 1.0f, -1, 0, -1, 3},
                      WaitCase{"GameSecondsZeroWaitsAFrame", Wait::GameSeconds, 0.0, 1.0f, -1, 0, -1, 1},
                      WaitCase{"GameSecondsAreScaled", Wait::GameSeconds, 1.0, 0.5f, -1, 0, -1, 8},
                      WaitCase{"GameSecondsFreezeWhileSuspended", Wait::GameSeconds, 1.0, 1.0f, 1, 100.0, -1, 4},
                      WaitCase{"RealSecondsIgnoreTimeScale", Wait::RealSeconds, 1.0, 0.5f, -1, 0, -1, 4},
                      WaitCase{"RealSecondsCountWhileSuspended", Wait::RealSeconds, 10.0, 1.0f, 1, 100.0, -1, 2},
                      WaitCase{"UntilAlreadyTrueWaitsAFrame", Wait::Until, 0, 1.0f, -1, 0, -1, 1},
                      WaitCase{"UntilBecomesTrue", Wait::Until, 0, 1.0f, -1, 0, 3, 4}),
    [](const ::testing::TestParamInfo<WaitCase>& info) { return std::string(info.param.name); });

TEST_F(RoutineTest, RunsAtOnceUpToItsFirstWait) {
    runner->StartRoutine(runner->Forever());
    // The first wait comes before the first increment, so starting the routine counts nothing.
    EXPECT_EQ(runner->steps, 0);
    driver.RunFrames(3);
    EXPECT_EQ(runner->steps, 3);
}

TEST_F(RoutineTest, StartedInsideAFrameResumesInTheNextOne) {
    // Started from a routine during the routine step: must not also run in that step.
    struct Starter : Engine::Component {
        Runner* target = nullptr;
        Engine::Routine Go() {
            co_await Engine::NextFrame{};
            target->StartRoutine(target->WaitOnce(Wait::NextFrame, 0));
        }
    };
    auto& starter = runner->Object().AddComponent<Starter>();
    starter.target = runner;
    starter.StartRoutine(starter.Go());
    driver.Frame();
    // Frame 1 resumes the starter, which starts the second routine; that one waits for a frame of
    // its own and resumes in frame 2.
    EXPECT_EQ(runner->resumedFrame, -1);
    driver.Frame();
    EXPECT_EQ(runner->resumedFrame, 2);
}

struct StopCase {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*stop)(Runner&, Engine::RoutineHandle&);
};

class RoutineStops : public RoutineTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(RoutineStops, StopsForGood) {
    int steps = 0;
    bool frameDestroyed = false;
    // The counters are locals of the test because one of the cases destroys the runner, whose
    // fields could not be read afterwards.
    Engine::RoutineHandle handle = runner->StartRoutine(runner->Forever(&steps, &frameDestroyed));
    driver.RunFrames(2);
    ASSERT_EQ(steps, 2);
    GetParam().stop(*runner, handle);
    // Also gives the destroy case its destroy step, without which the component would only be
    // marked.
    driver.RunFrames(3);
    EXPECT_EQ(steps, 2);
    EXPECT_TRUE(frameDestroyed);
    EXPECT_EQ(app.Routines().Count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, RoutineStops,
    ::testing::Values(StopCase{"ByHandle", [](Runner& r, Engine::RoutineHandle& h) { r.StopRoutine(h); }},
                      StopCase{"AllOfTheComponent", [](Runner& r, Engine::RoutineHandle&) { r.StopAllRoutines(); }},
                      StopCase{"ComponentDisabled",
                               [](Runner& r, Engine::RoutineHandle&) {
                                   r.SetEnabled(false);
                                   r.SetEnabled(true);  // re-enabling does not bring it back
                               }},
                      StopCase{"ObjectDeactivated",
                               [](Runner& r, Engine::RoutineHandle&) { r.Object().SetActive(false); }},
                      StopCase{"ComponentDestroyed", [](Runner& r, Engine::RoutineHandle&) { Engine::Destroy(r); }}),
    [](const ::testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

TEST_F(RoutineTest, DestroyedComponentsRoutineDoesNotRunInTheFrameItIsMarked) {
    int steps = 0;
    bool frameDestroyed = false;
    runner->StartRoutine(runner->Forever(&steps, &frameDestroyed));
    Engine::Ref<Runner> ref(runner);
    Engine::Destroy(runner->Object());
    driver.Frame();
    EXPECT_EQ(ref.Get(), nullptr);
    // The routine was due in this very frame; the mark made before it keeps it from resuming.
    EXPECT_EQ(steps, 0);
    EXPECT_TRUE(frameDestroyed);
    EXPECT_EQ(app.Routines().Count(), 0u);
}

TEST_F(RoutineTest, RoutineCanStopItself) {
    runner->self = runner->StartRoutine(runner->StopsItself());
    EXPECT_FALSE(runner->self.IsEmpty());
    driver.RunFrames(3);
    EXPECT_EQ(runner->steps, 1);
    EXPECT_EQ(app.Routines().Count(), 0u);
}

TEST_F(RoutineTest, RoutineThatEndsAtOnceLeavesNothingRunning) {
    const Engine::RoutineHandle h = runner->StartRoutine(runner->EndsAtOnce());
    // Nothing is left to stop or query, so the handle comes back empty although the body did run.
    EXPECT_TRUE(h.IsEmpty());
    EXPECT_FALSE(runner->IsRoutineRunning(h));
    EXPECT_EQ(runner->steps, 1);
}

TEST_F(RoutineTest, StartingOnADisabledComponentIsRefused) {
    Engine::ScopedLogCapture log;
    runner->SetEnabled(false);
    const Engine::RoutineHandle h = runner->StartRoutine(runner->Forever());
    EXPECT_TRUE(h.IsEmpty());
    EXPECT_EQ(log.CountContaining("Routine not started"), 1u);
    EXPECT_EQ(app.Routines().Count(), 0u);
}

TEST_F(RoutineTest, RoutinesResumeInStartOrder) {
    std::string order;
    runner->order = &order;
    runner->StartRoutine(runner->Tagged('a'));
    runner->StartRoutine(runner->Tagged('b'));
    runner->StartRoutine(runner->Tagged('c'));
    driver.RunFrames(2);
    EXPECT_EQ(order, "abcabc");
}

TEST_F(RoutineTest, ExceptionEndsTheRoutineAndIsLogged) {
    Engine::ScopedLogCapture log;
    runner->StartRoutine(runner->Throws());
    // The first frame resumes the routine and it throws; the second shows that it is not resumed
    // again, as the message is logged just once.
    driver.RunFrames(2);
    EXPECT_EQ(log.Count("Exception in a routine: routine failed"), 1u);
    EXPECT_EQ(app.Routines().Count(), 0u);
}

TEST_F(RoutineTest, WaitingAndResumingAllocateNothing) {
    // Both routines add to steps. Forever alone gives one per frame, 1010 in all, which satisfies
    // the last check and proves that the routines really ran while allocations were counted.
    runner->StartRoutine(runner->Mixed());
    runner->StartRoutine(runner->Forever());
    driver.RunFrames(10);  // let every vector reach its size
    EngineTest::CountAllocations(true);
    driver.RunFrames(1000);
    // Counting stops before the checks, so that whatever the test framework allocates is not
    // included.
    EngineTest::CountAllocations(false);
    EXPECT_EQ(EngineTest::Allocations(), 0);
    EXPECT_GT(runner->steps, 1000);
}

}  // namespace
