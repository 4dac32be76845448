// The UI steps of a game script: how they are read (a table of good and bad entries) and how the
// runner plays them on a headless screen through the same pointer path as a finger.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "actions/ActionScript.h"
#include "apps/umbrak/UiStepRunner.h"
#include "apps/umbrak/UiSteps.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/TempDirectory.h"

namespace {

using nlohmann::json;
using UmbrakGame::UiStepKind;
using UmbrakGame::UiStepRunner;
using UmbrakGame::UiSteps;

TEST(UiStepsReadTest, GoodStepsAreReadWithTheirFields) {
    struct Case {
        const char* entry;
        UiStepKind kind;
    };
    // The order of the rows matters in one place: the field checks after the loop take the drag
    // step as cases[2].
    const Case cases[] = {
        {R"({"tap": {"name": "ButtonStore"}})", UiStepKind::Tap},
        {R"({"tap": {"text": "Store", "index": 1}})", UiStepKind::Tap},
        {R"({"drag": {"from": [10, 20], "to": [300, 20], "seconds": 0.5}})", UiStepKind::Drag},
        {R"({"pinch": {"at": [270, 480], "scale": 1.5}})", UiStepKind::Pinch},
        {R"({"key": "Escape"})", UiStepKind::Key},
        {R"({"type": "Lucifer"})", UiStepKind::Type},
        {R"({"wait": 2})", UiStepKind::Wait},
        {R"({"waitFor": {"name": "HomeScreen", "seconds": 5}})", UiStepKind::WaitFor},
        {R"({"waitFor": {"screen": "UIStoreScreen"}})", UiStepKind::WaitFor},
        {R"({"tap": {"name": "PreviousScreenButton", "screen": "UIStoreScreen"}})", UiStepKind::Tap},
        {R"({"screenshot": "out/home.png"})", UiStepKind::Screenshot},
        {R"({"dump": "out/home.json"})", UiStepKind::Dump},
    };
    for (const auto& c : cases) {
        const json entry = json::parse(c.entry);
        ASSERT_TRUE(UiSteps::IsUiStep(entry)) << c.entry;
        std::string error;
        // The position 3 is arbitrary and has to come back as the step's Index, which the runner
        // later uses to name a failing step.
        const auto step = UiSteps::Read(entry, 3, "s.json", &error);
        ASSERT_TRUE(step) << c.entry << ": " << error;
        EXPECT_EQ(step->Kind, c.kind) << c.entry;
        EXPECT_EQ(step->Index, 3);
    }
    std::string error;
    const auto drag = UiSteps::Read(json::parse(cases[2].entry), 0, "s.json", &error);
    // The kind alone would not show that the values were read, so one coordinate and the duration
    // are compared with the JSON.
    EXPECT_EQ(drag->To.x, 300);
    EXPECT_DOUBLE_EQ(drag->Seconds, 0.5);
    // With no "seconds" given, the step has to carry the default wait and not 0, which would give
    // up at once.
    const auto waitFor = UiSteps::Read(json::parse(R"({"waitFor": {"text": "Home"}})"), 0, "s.json", &error);
    EXPECT_DOUBLE_EQ(waitFor->Seconds, UiSteps::DefaultWaitForSeconds);
}

TEST(UiStepsReadTest, BadStepsNameTheFileEntryAndField) {
    struct Case {
        const char* entry;
        const char* message;
    };
    // The rows are read as entry 2, hence the /2 in each message. A "screen" alone is too little
    // for a tap, which needs a widget to press, but it is enough for a waitFor, as the table of
    // good steps shows.
    const Case cases[] = {
        {R"({"tap": {}})", "s.json: /2/tap: give a \"name\" or a \"text\""},
        {R"({"tap": {"screen": "UIStoreScreen"}})", "s.json: /2/tap: give a \"name\" or a \"text\""},
        {R"({"waitFor": {"seconds": 2}})", "s.json: /2/waitFor: give a \"name\", a \"text\" or a \"screen\""},
        {R"({"tap": {"name": 5}})", "s.json: /2/tap/name: expected a string"},
        {R"({"tap": {"name": "A", "idx": 1}})", "s.json: /2/tap/idx: unknown field"},
        {R"({"tap": {"name": "A", "index": 1.5}})", "s.json: /2/tap/index: expected a whole number"},
        {R"({"drag": {"from": [1], "to": [2, 3]}})", "s.json: /2/drag/from: expected [x, y] in points"},
        {R"({"pinch": {"at": [1, 2], "scale": 0}})", "s.json: /2/pinch/scale: must be above 0"},
        {R"({"key": "Hyper"})", "s.json: /2/key: unknown key \"Hyper\""},
        {R"({"wait": -1})", "s.json: /2/wait: expected seconds (0 or more)"},
        {R"({"screenshot": "shot.jpg"})", "s.json: /2/screenshot: the path must end in .png"},
        {R"({"dump": ""})", "s.json: /2/dump: expected a file path"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(UiSteps::Read(json::parse(c.entry), 2, "s.json", &error)) << c.entry;
        // The whole message is compared, so a change of wording in the reader has to be made here
        // too.
        EXPECT_EQ(error, c.message) << c.entry;
    }
    // The script reader (which the simulator shares) knows the same steps, so it can keep them
    // apart from the timed actions and umbrak-sim can refuse each by name.
    for (int kind = 0; kind <= static_cast<int>(UiStepKind::Dump); ++kind) {
        // The loop walks the enum by number, which relies on the kinds being contiguous from 0
        // with Dump as the last. A kind added after Dump would not be visited until the bound is
        // moved.
        const auto name = UmbrakGame::UiStepName(static_cast<UiStepKind>(kind));
        const auto& names = Actions::ActionScript::ScreenStepNames();
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    }
    // The loop shows that each kind has its name in the list, and the equal size shows that the
    // list holds nothing more.
    EXPECT_EQ(Actions::ActionScript::ScreenStepNames().size(), static_cast<size_t>(UiStepKind::Dump) + 1);
    // Timed player actions and unknown keys are not UI steps.
    EXPECT_FALSE(UiSteps::IsUiStep(json::parse(R"({"at": 5, "tap": {"name": "A"}})")));
    EXPECT_FALSE(UiSteps::IsUiStep(json::parse(R"({"summon": {}})")));
}

// The scene is one HomeScreen panel with a single store button. Tests turn a script into a runner,
// play it frame by frame and then look at the clicks and keys recorded here.
class UiStepRunnerTest : public EngineTest::UiTest {
protected:
    void SetUp() override {
        Build([this](Engine::GameObject& canvas) {
            auto& panel = canvas.CreateChild("HomeScreen");
            panel.AddComponent<Engine::UI::Image>();
            auto& buttonObject = panel.CreateChild("ButtonStore");
            buttonObject.AddComponent<Engine::UI::Image>();
            auto& rect = *buttonObject.GetComponent<Engine::UI::RectTransform>();
            // Both anchors at one half pin the button to the middle of its parent, and the size
            // delta is then its full size, 200 by 80. The dump test depends on these numbers.
            rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
            rect.SetSizeDelta({200, 80});
            button = &buttonObject.AddComponent<Engine::UI::Button>();
            button->OnClick.Add([this] { ++clicks; });
            // The text sits on a child object, not on the button. A tap by text therefore has to
            // find its way from the label to the button around it.
            buttonObject.CreateChild("Label").AddComponent<Engine::UI::Text>().SetText("Store");
        });
    }

    // A step's position in the array becomes its index, so a failure message such as "step 1" can
    // be matched to the script by eye, counting from 0.
    UiStepRunner Runner(const char* script) {
        std::vector<UmbrakGame::UiStep> steps;
        const json entries = json::parse(script);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            std::string error;
            auto step = UiSteps::Read(entries[i], static_cast<int>(i), "s.json", &error);
            // ASSERT macros cannot be used in a function that returns a value, so a bad step is
            // reported, left out, and the rest still runs.
            EXPECT_TRUE(step) << error;
            if (step) steps.push_back(*step);
        }
        UiStepRunner::Hooks hooks;
        // Key steps leave through this hook and are recorded here instead of reaching the engine.
        // The lambda holds the fixture's address, so the runner must not outlive the test.
        hooks.PressKey = [this](Engine::KeyCode key) { keys.push_back(key); };
        return UiStepRunner(std::move(steps), hooks);
    }

    // Frames until the runner is done, at most `seconds`.
    void Play(UiStepRunner& runner, double seconds = 10) {
        // The time is the sum of frame lengths, not wall-clock time, so a long wait costs little.
        // A runner that is still busy at the limit is simply left, so a test has to check Done or
        // Failed itself.
        for (double t = 0; t < seconds && !runner.Done(); t += driver.FrameSeconds()) {
            // The runner is called on both sides of the frame: what it does before is there for
            // the frame to process, and what it does after sees the result of that frame.
            runner.BeforeFrame();
            driver.Frame();
            runner.AfterFrame();
        }
    }

    Engine::UI::Button* button = nullptr;
    int clicks = 0;
    std::vector<Engine::KeyCode> keys;
};

TEST_F(UiStepRunnerTest, TapsByNameAndByTextClickOnceEach) {
    // "Sto" is only the start of "Store", so this also shows that text is matched in part. The
    // second tap needs its own press and release to count as another click.
    auto runner = Runner(R"([{"tap": {"name": "ButtonStore"}}, {"tap": {"text": "Sto"}}, {"key": "Escape"}])");
    Play(runner);
    EXPECT_TRUE(runner.Done());
    EXPECT_FALSE(runner.Failed()) << runner.Failure();
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(keys, std::vector<Engine::KeyCode>{Engine::KeyCode::Escape});
}

TEST_F(UiStepRunnerTest, AWidgetThatNeverShowsFailsNamingTheStep) {
    // The last step would succeed if it were reached, so zero clicks prove that the failure ended
    // the script.
    auto runner = Runner(R"([{"wait": 0.1}, {"tap": {"name": "ButtonDemons"}}, {"tap": {"name": "ButtonStore"}}])");
    Play(runner);
    ASSERT_TRUE(runner.Failed());
    // The tap gives up after 3 s, well inside the 10 s that Play allows, so the runner ends by its
    // own limit and not by the test's.
    EXPECT_EQ(runner.Failure(), "step 1 (tap name=ButtonDemons): no visible, interactable widget matches after 3 s");
    EXPECT_EQ(clicks, 0) << "no step runs after a failed one";

    auto hidden = Runner(R"([{"waitFor": {"text": "Demons", "seconds": 1}}])");
    Play(hidden);
    EXPECT_EQ(hidden.Failure(), "step 0 (waitFor text=\"Demons\"): nothing like it showed within 1 s");
}

TEST_F(UiStepRunnerTest, ADisabledButtonIsNotTapped) {
    // The button stays visible, so the name still matches. It is the interactable state that keeps
    // the tap waiting until it fails.
    button->SetInteractable(false);
    auto runner = Runner(R"([{"tap": {"name": "ButtonStore"}}])");
    Play(runner);
    EXPECT_TRUE(runner.Failed());
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiStepRunnerTest, DumpWritesTheVisibleWidgetsAndAScreenshotNeedsPixels) {
    UmbrakTesting::TempDirectory dir;
    // The out directory does not exist yet, so the file can be read back only if the dump step
    // creates it.
    const auto dump = (dir.Path() / "out" / "home.json").string();
    auto runner = Runner(
        ("[{\"dump\": \"" + dump + "\"}, {\"screenshot\": \"" + (dir.Path() / "a.png").string() + "\"}]").c_str());
    Play(runner);
    std::ifstream in(dump);
    const json widgets = json::parse(in);
    // The checks sit inside a search, and this flag keeps the test from passing when the button is
    // missing from the dump.
    bool sawButton = false;
    for (const auto& w : widgets)
        if (w["name"] == "ButtonStore") {
            sawButton = true;
            EXPECT_EQ(w["type"], "Button");
            EXPECT_EQ(w["text"], "Store");
            // The rect is left, top, width and height. A box of 200 by 80 centred on (270, 480)
            // starts at 270 - 100 = 170 and 480 - 40 = 440.
            EXPECT_EQ(w["rect"], json::array({170, 440, 200, 80}));
            EXPECT_EQ(w["interactable"], true);
        }
    EXPECT_TRUE(sawButton);
    // The headless display has no pixels: the screenshot step fails and says why.
    ASSERT_TRUE(runner.Failed());
    EXPECT_NE(runner.Failure().find("step 1 (screenshot"), std::string::npos) << runner.Failure();
}

TEST_F(UiStepRunnerTest, ADragMovesAFingerOverItsSeconds) {
    auto runner = Runner(R"([{"drag": {"from": [10, 10], "to": [110, 10], "seconds": 0.5}}])");
    int frames = 0;
    // The loop is written out to count frames, and 100 is a stop for a drag that does not end.
    // AfterFrame is left out, so the drag has to finish on BeforeFrame alone.
    while (!runner.Done() && frames < 100) {
        runner.BeforeFrame();
        driver.Frame();
        ++frames;
    }
    EXPECT_FALSE(runner.Failed()) << runner.Failure();
    // Down, then one move per frame for half a second at 30 frames per second.
    EXPECT_GE(frames, 15);
    // 0.5 s at 30 frames per second is 15 frames, and the bound of 18 leaves room for the press,
    // the release and rounding.
    EXPECT_LE(frames, 18);
}

}  // namespace
