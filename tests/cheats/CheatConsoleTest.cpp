// The test console's panel on the screens' headless scenes, built as a test build builds it:
// the hidden corner gesture, a command typed and sent as a finger and keyboard would, its
// answer, Cancel; and the start-up log's first line.
#include <gtest/gtest.h>

#include "cheats/CheatManager.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "tests/ui/ScreensFixture.h"
#include "ui/debug/CheatConsoleGesture.h"
#include "ui/debug/CheatInterface.h"
#include "ui/debug/TestCanvas.h"

namespace {

using Engine::UI::Vec2;

// Drives the console's panel in a booted main scene with injected pointer and text events, then
// reads back the panel's active flag and its answer text. SetUp registers the scene, boots it and
// runs one frame before it looks the panel up. Injected input takes effect only as frames run, so
// each press or typed line is followed by frames from driver. One test opens the panel by the
// gesture, another switches it on directly and goes through the buttons.
class CheatConsoleTest : public ScreensTesting::ScreensFixture {
protected:
    void SetUp() override {
        app.SetDisplay(&display);
        app.SetAudioDevice(&device);
        app.Scenes().AddScene("Main", [this](Engine::Scene& scene) {
            scene.CreateObject("Context").AddComponent<ScreensTesting::TestMainContainer>(localization, settings);
            localization =
                &scene.CreateObject("Managers")
                     .AddComponent<Localization::LocalizationManager>(ScreensTesting::ScreenTexts(), language);
            UI::ScreensOptions options{&audio, true};
            options.cheats = true;
            main = UI::AddMainSceneObjects(scene, options);
            scene.CreateObject("Injector").AddComponent<Engine::InjectSceneOnAwake>();
        });
        app.Boot(0);
        driver.Frame();
        // The panel starts hidden, as the first test checks, so the lookup has to find an inactive
        // object as well.
        panel = app.Scenes().FindObjectOfType<UI::CheatInterface>(true);
        // A fatal failure in SetUp keeps gtest from running the test body, so the tests can use
        // panel without a null check.
        ASSERT_NE(panel, nullptr);
    }

    // Both events go in before a single frame, so a press is down and up at one point, 12 units in
    // from two edges of the safe area. Presses are after plus one frame apart: 0.2 gives about
    // 0.233 seconds.
    void PressCorner(double after) {
        const Engine::UI::Rect safe = Engine::UI::UISystem::Instance().SafeArea();
        const Vec2 at{safe.x + 12, safe.y + safe.h - 12};
        display.PointerInput().Inject({Engine::UI::PointerEvent::Kind::Down, 1, at});
        display.PointerInput().Inject({Engine::UI::PointerEvent::Kind::Up, 1, at});
        driver.Frame(1.0 / 30.0);
        driver.RunFor(after);
    }

    bool ConsoleShown() const { return panel->Object().ActiveSelf(); }
    std::string Answer() const { return panel->answerText->GetText(); }

    UI::CheatInterface* panel = nullptr;
};

TEST_F(CheatConsoleTest, FiveQuickPressesOnTheCornerOpenAndCloseTheConsole) {
    EXPECT_FALSE(ConsoleShown());
    struct Case {
        const char* what;
        int presses;
        double between;
        bool shown;
    };
    // The cases share one console and their order matters: the third opens it, and only then can
    // the same five presses close it.
    const Case cases[] = {
        {"four presses", 4, 0.2, false},
        {"five, too slowly", 5, 0.9, false},
        {"five quick ones", 5, 0.2, true},
        {"five more close it", 5, 0.2, false},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < c.presses; ++i) PressCorner(c.between);
        EXPECT_EQ(ConsoleShown(), c.shown) << c.what;
        // Lets the gesture's window run out between cases; otherwise the four presses of the first
        // case and one of the second could add up to five.
        driver.RunFor(UI::CheatConsoleGesture::WindowSeconds + 0.1);
    }
    // Presses elsewhere never count.
    for (int i = 0; i < 5; ++i) {
        display.PointerInput().Inject({Engine::UI::PointerEvent::Kind::Down, 1, {270, 480}});
        display.PointerInput().Inject({Engine::UI::PointerEvent::Kind::Up, 1, {270, 480}});
        driver.Frame(1.0 / 30.0);
    }
    EXPECT_FALSE(ConsoleShown());
}

TEST_F(CheatConsoleTest, ATypedCommandIsSentAndAnsweredAndCancelStartsOver) {
    panel->Object().SetActive(true);
    driver.RunFor(0.5);
    EXPECT_EQ(Answer(), "Enter Cheat") << "shown without its italic markers";
    struct Case {
        const char* typed;
        std::string answer;
    };
    const Case cases[] = {
        {"fly", "Invalid Cheat"},
        {"rg", Cheats::CheatManager::GateNameMissingText},
        {"rftue", Cheats::CheatManager::FtueResetText},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Tap("CheatInput", 0.1));
        display.PointerInput().InjectText(c.typed);
        driver.Frame(1.0 / 30.0);
        ASSERT_EQ(panel->cheatInput->GetText(), c.typed);
        ASSERT_TRUE(Tap("ButtonSendCheat", 0.1));
        EXPECT_EQ(Answer(), c.answer) << c.typed;
        EXPECT_EQ(panel->cheatInput->GetText(), "") << "the field is cleared for the next line";
    }
    // An empty field sends nothing.
    ASSERT_TRUE(Tap("ButtonSendCheat", 0.1));
    // DoCheat answers an empty line with "Invalid Cheat", so the last case's answer still standing
    // shows that the button sent nothing.
    EXPECT_EQ(Answer(), Cheats::CheatManager::FtueResetText);

    ASSERT_TRUE(Tap("ButtonCancelCheat", 0.1));
    EXPECT_EQ(Answer(), "Enter Cheat");
    // The manager's output keeps the italic markers that the label leaves out, hence the two
    // different expectations.
    EXPECT_EQ(panel->cheatManager->CheatOutput(), Cheats::CheatManager::EnterCheatText);

    ASSERT_TRUE(Tap("ButtonCloseCheats", 0.1));
    EXPECT_FALSE(ConsoleShown());
}

TEST_F(CheatConsoleTest, TheStartUpLogWaitsForTheBackendOnScreen) {
    auto* log = app.Scenes().FindObjectOfType<Utility::TestCanvas>();
    ASSERT_NE(log, nullptr);
    ASSERT_NE(log->displayText, nullptr);
    EXPECT_EQ(log->displayText->GetText(), "Debug:  \n Waiting for playfab");
    EXPECT_TRUE(log->displayText->Object().ActiveInHierarchy());
}

}  // namespace
