/*
 * Checks the order in which components receive their lifecycle calls, by comparing a shared
 * journal with the exact sequence expected. A scene builder adds Recorder components, Boot awakes
 * them, and each driver frame then runs starts, updates and finally the destroy step. Tests clear
 * the journal between phases so that a comparison covers just the calls since then. Hooks on a
 * Recorder let a test add, destroy or throw from inside a call, which is where deferred work
 * matters.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/CaptureLogger.h"
#include "engine/headless/HeadlessDriver.h"
#include "tests/engine/Recorder.h"

namespace {

using EngineTest::Journal;
using EngineTest::Recorder;
using ::testing::ElementsAre;

struct LifecycleTest : ::testing::Test {
    Journal journal;  // first: the components write to it until the app is gone
    Engine::Application app;
    Engine::HeadlessDriver driver{app, 0.5};

    // Scene 0 is whatever the test's builder makes.
    void BootWith(std::function<void(Engine::Scene&)> build) {
        app.Scenes().AddScene("test", std::move(build));
        app.Boot(0);
    }
    // The journal is passed by reference, so Recorders on different objects write into one
    // sequence and their relative order can be compared.
    Recorder& Add(Engine::GameObject& o, const std::string& tag) { return o.AddComponent<Recorder>(journal, tag); }
};

TEST_F(LifecycleTest, FullOrderFromSceneLoadToUnload) {
    BootWith([this](Engine::Scene& s) {
        auto& root = s.CreateObject("root");
        Add(root, "a");
        Add(root.CreateChild("child"), "b");
    });
    // Boot alone awakes the scene, before any frame. Each component gets Awake and OnEnable as a
    // pair before the next one's turn, parent before child.
    EXPECT_THAT(journal, ElementsAre("a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"));
    journal.clear();

    driver.Frame();
    // Every Start comes before the first Update, so an Update can count on its neighbours having
    // started.
    EXPECT_THAT(journal, ElementsAre("a.Start", "b.Start", "a.Update", "b.Update"));
    journal.clear();

    driver.Frame();
    EXPECT_THAT(journal, ElementsAre("a.Update", "b.Update"));
    journal.clear();

    app.Scenes().UnloadScene("test");
    driver.Frame();
    // Updates run before the scene step; then every OnDisable, then every OnDestroy.
    EXPECT_THAT(journal,
                ElementsAre("a.Update", "b.Update", "a.OnDisable", "b.OnDisable", "a.OnDestroy", "b.OnDestroy"));
}

TEST_F(LifecycleTest, NothingAwakesUntilTheWholeSceneIsBuilt) {
    // A component made first must already see objects made after it when it awakes.
    bool sawLater = false;
    BootWith([&](Engine::Scene& s) {
        auto& first = Add(s.CreateObject("first"), "first");
        // The hook can be set after the component is added because Awake waits until the builder
        // returns.
        first.onAwake = [&] { sawLater = first.Object().GetScene().FindRoot("later") != nullptr; };
        EXPECT_TRUE(journal.empty());
        s.CreateObject("later");
    });
    EXPECT_TRUE(sawLater);
}

TEST_F(LifecycleTest, InactiveObjectsAwakeOnFirstActivationAndStartThen) {
    Engine::GameObject* hidden = nullptr;
    BootWith([&](Engine::Scene& s) {
        hidden = &s.CreateObject("hidden");
        Add(*hidden, "h");
        // Deactivating inside the builder comes before the awake pass, so the object is passed
        // over and not even Awake is recorded.
        hidden->SetActive(false);
    });
    driver.Frame();
    EXPECT_TRUE(journal.empty());

    hidden->SetActive(true);
    EXPECT_THAT(journal, ElementsAre("h.Awake", "h.OnEnable"));
    driver.Frame();
    hidden->SetActive(false);
    hidden->SetActive(true);
    driver.Frame();
    // Start happens once in a component's life: switching off and on again adds OnDisable and
    // OnEnable, and the next frame goes straight to Update.
    EXPECT_THAT(journal,
                ElementsAre("h.Awake", "h.OnEnable", "h.Start", "h.Update", "h.OnDisable", "h.OnEnable", "h.Update"));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesTheSubtreeAndStopsItsUpdates) {
    Engine::GameObject* parent = nullptr;
    Recorder* child = nullptr;
    BootWith([&](Engine::Scene& s) {
        parent = &s.CreateObject("parent");
        child = &Add(parent->CreateChild("child"), "c");
    });
    driver.Frame();
    parent->SetActive(false);
    EXPECT_FALSE(child->IsActiveAndEnabled());
    // Deactivating the parent leaves the child's own flag set; whether the child runs depends on
    // its ancestors as well, which is why the two checks differ.
    EXPECT_TRUE(child->Object().ActiveSelf());
    const int updates = child->updates;
    driver.RunFrames(3);
    EXPECT_EQ(child->updates, updates);
}

TEST_F(LifecycleTest, DisabledComponentAwakesButNeitherEnablesNorStartsUntilEnabled) {
    Recorder* r = nullptr;
    BootWith([&](Engine::Scene& s) {
        r = &Add(s.CreateObject("o"), "r");
        // Disabled before it ever awoke, so there is no OnEnable to undo and no OnDisable in the
        // journal.
        r->SetEnabled(false);
    });
    driver.Frame();
    EXPECT_THAT(journal, ElementsAre("r.Awake"));
    r->SetEnabled(true);
    driver.Frame();
    EXPECT_THAT(journal, ElementsAre("r.Awake", "r.OnEnable", "r.Start", "r.Update"));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateAwakesAtOnceAndStartsNextFrame) {
    Recorder* spawner = nullptr;
    BootWith([&](Engine::Scene& s) { spawner = &Add(s.CreateObject("o"), "s"); });
    // Keeps the spawner's updates out of the journal, leaving just the calls of the component it
    // adds.
    spawner->recordUpdates = false;
    driver.Frame();
    journal.clear();
    bool spawned = false;
    spawner->onUpdate = [&] {
        // exchange returns the old value, so the body runs in the first update and is skipped in
        // later ones.
        if (std::exchange(spawned, true)) return;
        Add(spawner->Object(), "late");
    };
    driver.Frame();
    // Awake and OnEnable run inside the Add call, but the start step of this frame is already
    // over, so Start and the first Update come one frame later.
    EXPECT_THAT(journal, ElementsAre("late.Awake", "late.OnEnable"));
    driver.Frame();
    EXPECT_THAT(journal, ElementsAre("late.Awake", "late.OnEnable", "late.Start", "late.Update"));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheDestroyStepNotDuringTheUpdate) {
    Recorder* killer = nullptr;
    Recorder* victim = nullptr;
    BootWith([&](Engine::Scene& s) {
        // The killer is created first so that it updates first; the victim's turn in the same
        // frame is then still to come and can be seen to be skipped.
        killer = &Add(s.CreateObject("killer"), "k");
        victim = &Add(s.CreateObject("victim"), "v");
    });
    driver.Frame();
    journal.clear();
    bool killed = false;
    killer->onUpdate = [&] {
        if (std::exchange(killed, true)) return;
        Engine::Destroy(victim->Object());
        // Still there until the destroy step.
        EXPECT_NE(app.Scenes().ActiveScene()->FindRoot("victim"), nullptr);
    };
    driver.Frame();
    // The victim is not updated once marked, then disabled and destroyed after the updates.
    EXPECT_THAT(journal, ElementsAre("k.Update", "v.OnDisable", "v.OnDestroy"));
    EXPECT_EQ(app.Scenes().ActiveScene()->FindRoot("victim"), nullptr);
}

TEST_F(LifecycleTest, DestroyingOneComponentLeavesItsObject) {
    Recorder* a = nullptr;
    BootWith([&](Engine::Scene& s) {
        auto& o = s.CreateObject("o");
        a = &Add(o, "a");
        Add(o, "b");
    });
    driver.Frame();
    journal.clear();
    Engine::Destroy(*a);
    driver.Frame();
    // Marked between frames, the component misses this frame's update while its neighbour on the
    // same object still gets one; its teardown follows the updates.
    EXPECT_THAT(journal, ElementsAre("b.Update", "a.OnDisable", "a.OnDestroy"));
    EXPECT_EQ(app.Scenes().ActiveScene()->FindRoot("o")->ComponentCount(), 1u);
}

TEST_F(LifecycleTest, RefToADestroyedComponentBecomesEmpty) {
    Recorder* a = nullptr;
    BootWith([&](Engine::Scene& s) { a = &Add(s.CreateObject("o"), "a"); });
    // The raw pointer dangles once the destroy step has run, so it is compared only before the
    // frame, and the Ref alone is asked afterwards.
    Engine::Ref<Recorder> ref(a);
    Engine::Destroy(a->Object());
    EXPECT_EQ(ref.Get(), a);  // marked, not yet freed
    driver.Frame();
    EXPECT_EQ(ref.Get(), nullptr);
}

TEST_F(LifecycleTest, SuspendAndResumeReachEnabledComponentsOnly) {
    Recorder* off = nullptr;
    BootWith([&](Engine::Scene& s) {
        Add(s.CreateObject("on"), "on");
        off = &Add(s.CreateObject("off"), "off");
    });
    off->SetEnabled(false);
    // Drops the boot calls and the OnDisable that switching off has just recorded.
    journal.clear();
    driver.Suspend();
    driver.Suspend();  // a second notice of the same state is not delivered
    driver.Resume();
    EXPECT_THAT(journal, ElementsAre("on.Pause(true)", "on.Pause(false)"));
}

TEST_F(LifecycleTest, DestroyDuringPauseDispatchIsDeferredAndSafe) {
    Recorder* first = nullptr;
    BootWith([&](Engine::Scene& s) {
        first = &Add(s.CreateObject("first"), "first");
        Add(s.CreateObject("second"), "second");
    });
    // The hook runs on suspend and again on resume, so the same object is marked twice. No frame
    // runs in between, so FindRoot still finds it the second time, and it is torn down once.
    first->onPause = [&](bool) { Engine::Destroy(*app.Scenes().ActiveScene()->FindRoot("second")); };
    journal.clear();
    driver.Suspend();
    // The mark counts at once: the second object is skipped later in the same dispatch, although
    // it is not freed until the next frame.
    EXPECT_THAT(journal, ElementsAre("first.Pause(true)"));
    driver.Resume();
    driver.Frame();
    EXPECT_THAT(journal, ElementsAre("first.Pause(true)", "first.Pause(false)", "first.Start", "first.Update",
                                     "second.OnDisable", "second.OnDestroy"));
}

TEST_F(LifecycleTest, AnExceptionInAComponentIsLoggedAndTheFrameGoesOn) {
    Engine::ScopedLogCapture log;
    Recorder* thrower = nullptr;
    BootWith([&](Engine::Scene& s) {
        thrower = &Add(s.CreateObject("thrower"), "t");
        Add(s.CreateObject("next"), "n");
    });
    thrower->onUpdate = [] { throw std::runtime_error("boom"); };
    journal.clear();
    driver.Frame();
    // The Recorder writes its entry before it calls the hook, so the update that throws is still
    // in the journal.
    EXPECT_THAT(journal, ElementsAre("t.Start", "n.Start", "t.Update", "n.Update"));
    // The message names the object, "thrower", not the Recorder's tag "t".
    EXPECT_EQ(log.Count("Exception in Update of thrower: boom"), 1u);
}

TEST_F(LifecycleTest, InstantiatedTemplateAwakesAsOneTree) {
    BootWith([](Engine::Scene&) {});
    app.Templates().Register("pair", [this](Engine::GameObject& root) {
        Add(root, "parent");
        Add(root.CreateChild("child"), "child");
        EXPECT_TRUE(journal.empty());
    });
    Engine::GameObject* made = app.Templates().Instantiate("pair", *app.Scenes().ActiveScene());
    ASSERT_NE(made, nullptr);
    EXPECT_THAT(journal, ElementsAre("parent.Awake", "parent.OnEnable", "child.Awake", "child.OnEnable"));
    // An unregistered name gives a null pointer.
    EXPECT_EQ(app.Templates().Instantiate("missing", *app.Scenes().ActiveScene()), nullptr);
}

TEST_F(LifecycleTest, ApplicationShutdownDestroysEverything) {
    // Declared outside the block because the application's destructor still writes to it.
    Journal shutdown;
    {
        Engine::Application local;
        local.Scenes().AddScene(
            "s", [&shutdown](Engine::Scene& s) { s.CreateObject("o").AddComponent<Recorder>(shutdown, "x"); });
        local.Boot(0);
    }
    // No frame ran, so there is no Start, yet OnDisable and OnDestroy still come in pairs with
    // OnEnable and Awake.
    EXPECT_THAT(shutdown, ElementsAre("x.Awake", "x.OnEnable", "x.OnDisable", "x.OnDestroy"));
}

}  // namespace
