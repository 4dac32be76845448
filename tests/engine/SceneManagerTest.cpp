/*
 * Drives scene registration, loading, unloading and object lookup through an Application whose
 * frames are stepped by hand. Scenes are registered first, then Boot starts one, and requests made
 * to the scene manager take effect only when the driver runs a frame. Recorder components append
 * "name.Event" entries to a shared journal, so tests can check the order of lifecycle calls as
 * well as which scenes end up loaded.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/CaptureLogger.h"
#include "engine/core/LoadNextSceneAfterTime.h"
#include "engine/core/Time.h"
#include "engine/headless/HeadlessDriver.h"
#include "tests/engine/Recorder.h"

namespace {

using EngineTest::Journal;
using EngineTest::Recorder;
using ::testing::ElementsAre;

// Three scenes, each with one recorded object named after the scene.
struct SceneManagerTest : ::testing::Test {
    Journal journal;  // first: the components write to it until the app is gone
    Engine::Application app;
    Engine::HeadlessDriver driver{app, 0.25};

    // The order of this list fixes the build indices: boot 0, main 1, ui 2, which the numeric
    // LoadScene calls below rely on. The builders run later, when a scene loads, so they capture
    // the fixture and a pointer to a string literal, which outlives them.
    SceneManagerTest() {
        for (const char* name : {"boot", "main", "ui"})
            app.Scenes().AddScene(
                name, [this, name](Engine::Scene& s) { s.CreateObject(name).AddComponent<Recorder>(journal, name); });
    }

    std::vector<std::string> Loaded() {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < app.Scenes().LoadedSceneCount(); ++i)
            names.push_back(app.Scenes().LoadedScene(i).Name());
        return names;
    }
    // "-" stands for no active scene, so a failed comparison prints text instead of dereferencing
    // null.
    std::string Active() { return app.Scenes().ActiveScene() ? app.Scenes().ActiveScene()->Name() : "-"; }
};

TEST_F(SceneManagerTest, RegistrationOrderIsTheBuildIndex) {
    EXPECT_EQ(app.Scenes().SceneCountInBuildSettings(), 3);
    EXPECT_EQ(app.Scenes().BuildIndexOf("main"), 1);
    EXPECT_EQ(app.Scenes().BuildIndexOf("nope"), -1);
}

// The name becomes part of the generated test's name, so it must be unique and use only letters
// and digits.
struct LoadCase {
    const char* name;
    // A plain function pointer accepts only lambdas without captures, so a case can act on nothing
    // but the manager it is given.
    void (*requests)(Engine::SceneManager&);
    std::vector<std::string> loaded;
    std::string active;
};

class SceneLoads : public SceneManagerTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(SceneLoads, EndInTheExpectedScenes) {
    app.Boot(0);
    // Boot is already active here, and all of a case's requests are queued before the single
    // frame, so cases with two requests also check that they are applied in order.
    GetParam().requests(app.Scenes());
    driver.Frame();
    EXPECT_EQ(Loaded(), GetParam().loaded);
    EXPECT_EQ(Active(), GetParam().active);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, SceneLoads,
    ::testing::Values(
        LoadCase{"SingleByIndexReplaces", [](Engine::SceneManager& m) { m.LoadScene(1); }, {"main"}, "main"},
        LoadCase{"SingleByNameReplaces", [](Engine::SceneManager& m) { m.LoadScene("ui"); }, {"ui"}, "ui"},
        LoadCase{"AdditiveKeepsTheActiveScene",
                 [](Engine::SceneManager& m) { m.LoadScene("ui", Engine::LoadSceneMode::Additive); },
                 {"boot", "ui"},
                 "boot"},
        LoadCase{"ThenSingleReplacesBoth",
                 [](Engine::SceneManager& m) {
                     m.LoadScene("ui", Engine::LoadSceneMode::Additive);
                     m.LoadScene(1);
                 },
                 {"main"},
                 "main"},
        LoadCase{"UnloadTheActiveMovesActiveOn",
                 [](Engine::SceneManager& m) {
                     m.LoadScene("ui", Engine::LoadSceneMode::Additive);
                     m.UnloadScene("boot");
                 },
                 {"ui"},
                 "ui"},
        LoadCase{
            "ReloadOfTheFirstSceneBuildsItAfresh", [](Engine::SceneManager& m) { m.LoadScene(0); }, {"boot"}, "boot"},
        LoadCase{"UnknownIndexIsIgnored", [](Engine::SceneManager& m) { m.LoadScene(7); }, {"boot"}, "boot"},
        LoadCase{"UnknownNameIsIgnored", [](Engine::SceneManager& m) { m.LoadScene("nope"); }, {"boot"}, "boot"}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

TEST_F(SceneManagerTest, ReloadDestroysTheOldObjectsBeforeBuildingTheNewOnes) {
    app.Boot(0);
    driver.Frame();
    // Drops the entries from booting and the first frame, so the exact match below covers the
    // reload frame alone.
    journal.clear();
    app.Scenes().LoadScene(0);
    driver.Frame();
    // The old object still gets its Update because scenes change later in the frame. The new one
    // is awake and enabled by the end of that frame, but its Start waits for the next.
    EXPECT_THAT(journal, ElementsAre("boot.Update", "boot.OnDisable", "boot.OnDestroy", "boot.Awake", "boot.OnEnable"));
    driver.Frame();
    EXPECT_EQ(journal.back(), "boot.Update");
    EXPECT_EQ(journal[journal.size() - 2], "boot.Start");
}

TEST_F(SceneManagerTest, LoadRequestedDuringADispatchWaitsForTheSceneStep) {
    app.Boot(0);
    auto* boot = app.Scenes().ActiveScene()->FindRoot("boot")->GetComponent<Recorder>();
    ASSERT_NE(boot, nullptr);
    boot->onPause = [this](bool) {
        app.Scenes().LoadScene(1);
        // Switching at once would destroy the component whose callback is still running.
        EXPECT_EQ(Active(), "boot");
    };
    driver.Suspend();
    driver.Resume();
    EXPECT_EQ(Active(), "boot");
    driver.Frame();
    EXPECT_EQ(Active(), "main");
}

TEST_F(SceneManagerTest, DontDestroyOnLoadKeepsAnObjectAcrossSingleLoads) {
    app.Boot(0);
    Engine::GameObject& keeper = app.Scenes().ActiveScene()->CreateObject("keeper");
    keeper.AddComponent<Recorder>(journal, "keeper");
    app.Scenes().DontDestroyOnLoad(keeper.CreateChild("child"));  // moves the whole root
    // Both loads run in one frame: main replaces boot, then ui replaces main, and the keeper must
    // outlast both.
    app.Scenes().LoadScene(1);
    app.Scenes().LoadScene(2);
    driver.Frame();
    EXPECT_EQ(&keeper.GetScene(), &app.Scenes().PersistentScene());
    // The persistent scene has no place in the registered list, hence -1.
    EXPECT_EQ(keeper.Child(0).GetScene().BuildIndex(), -1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "keeper.OnDestroy"), 0);
    EXPECT_NE(app.Scenes().FindObjectOfType<Recorder>(), nullptr);
}

TEST_F(SceneManagerTest, FindObjectsOfTypeSeesEveryLoadedScene) {
    app.Boot(0);
    app.Scenes().LoadScene(2, Engine::LoadSceneMode::Additive);
    driver.Frame();
    std::vector<Recorder*> found;
    app.Scenes().FindObjectsOfType<Recorder>(found, false);
    EXPECT_EQ(found.size(), 2u);
    // Index 1 is ui, loaded after boot. With its root inactive, the search finds 2 - 1 = 1
    // recorder unless the last argument asks for inactive objects too.
    app.Scenes().LoadedScene(1).FindRoot("ui")->SetActive(false);
    found.clear();
    app.Scenes().FindObjectsOfType<Recorder>(found, false);
    EXPECT_EQ(found.size(), 1u);
    found.clear();
    app.Scenes().FindObjectsOfType<Recorder>(found, true);
    EXPECT_EQ(found.size(), 2u);
}

TEST_F(SceneManagerTest, BootSceneLoadsTheNextSceneOneSecondAfterStarting) {
    // A separate application is needed because the fixture has already registered its own scene at
    // index 0.
    Engine::Application bootApp;
    Engine::HeadlessDriver bootDriver{bootApp, 0.25};
    bootApp.Scenes().AddScene(
        "boot", [](Engine::Scene& s) { s.CreateObject("loader").AddComponent<Engine::LoadNextSceneAfterTime>(); });
    bootApp.Scenes().AddScene("main", [](Engine::Scene& s) { s.CreateObject("main"); });
    bootApp.Boot(0);
    // Starts in frame 1 (game time 0.25), so the wait ends in frame 5 (game time 1.25).
    bootDriver.RunFrames(4);
    // Four frames reach game time 1.0, only 0.75 after the start at 0.25.
    EXPECT_EQ(bootApp.Scenes().ActiveScene()->Name(), "boot");
    bootDriver.Frame();
    EXPECT_EQ(bootApp.Scenes().ActiveScene()->Name(), "main");
    EXPECT_EQ(bootApp.Scenes().LoadedSceneCount(), 1u);
}

TEST_F(SceneManagerTest, SceneThatReloadsItselfOnAwakeDoesNotHangTheFrame) {
    Engine::ScopedLogCapture log;
    struct Reloader : Engine::Component {
        // Every build of the scene requests another, so the queue never drains. Requests made
        // while loading must therefore wait, or RunFrames would not return.
        void Awake() override { App().Scenes().LoadScene(0); }
    };
    Engine::Application loopApp;
    Engine::HeadlessDriver loopDriver{loopApp};
    loopApp.Scenes().AddScene("loop", [](Engine::Scene& s) { s.CreateObject("r").AddComponent<Reloader>(); });
    loopApp.Boot(0);
    loopDriver.RunFrames(2);
    // The latest rebuild's own request is still waiting.
    EXPECT_TRUE(loopApp.Scenes().HasPendingChanges());
}

}  // namespace
