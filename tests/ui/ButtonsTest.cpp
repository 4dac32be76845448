/*
 * Checks when a button acts, when it sounds and when it refuses, by tapping it in a headless scene
 * and comparing two logs: the names that the buttons' handlers add to pressed, and the voices on
 * the recording device. SetUp builds a new scene for each test, boots it and runs one frame before
 * the first tap. The driver then moves game time on, so the cooldown and lifetime tests can act
 * just before or just after a limit. The last two tests use the same scene for small UI helpers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/AudioEventEmitter.h"
#include "audio/AudioManager.h"
#include "engine/core/Application.h"
#include "engine/core/Injector.h"
#include "engine/core/MemoryDeviceSettings.h"
#include "engine/core/Scene.h"
#include "engine/headless/HeadlessDisplay.h"
#include "engine/headless/HeadlessDriver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/WidgetQuery.h"
#include "tests/audio/RecordingAudioDevice.h"
#include "ui/screens/SmallComponents.h"
#include "ui/screens/UIContainer.h"
#include "ui/screens/UIFactory.h"
#include "ui/screens/UtilityButton.h"

namespace {

using UI::UtilityButton;

// Buttons on a canvas over a headless display, tapped through the pointer path, with their
// clicks on a recording device.
class ButtonsTest : public ::testing::Test {
protected:
    void SetUp() override {
        app.SetDisplay(&display);
        app.Scenes().AddScene("buttons", [this](Engine::Scene& scene) {
            auto& root = scene.CreateObject("Canvas");
            root.AddComponent<Engine::UI::Canvas>();
            root.AddComponent<UI::UIContainer>(UI::UIContainer::Values{&audio, nullptr, nullptr});
            root.AddComponent<Engine::InjectOnAwake>(true, true);
            plain = &Make(root, "Plain", {20, 20});
            cooled = &Make(root, "Cooled", {20, 120});
            cooled->cooldownOnEnable = true;
            cooled->buttonCooldown = 1.0f;
            auto& group = Engine::UI::CreateUIObject(root, "Locked");
            lockedGroup = &group.AddComponent<Engine::UI::CanvasGroup>();
            locked = &Make(group, "InGroup", {20, 220});
            // Built by hand instead of through Make, so this button has no audio emitter and a
            // press on it acts without a sound.
            auto& quiet = Engine::UI::CreateUIObject(root, "Silent");
            Engine::UI::RectOf(quiet).PlaceTopLeft({20, 320}, {200, 60});
            quiet.AddComponent<Engine::UI::Image>();
            silent = &quiet.AddComponent<UtilityButton>();
            silent->OnSubmitted.Add([this] { pressed.push_back("Silent"); });
            auto& effect = scene.CreateObject("Effect");
            autoDestroy = &effect.AddComponent<UI::AutoDestroy>();
        });
        app.Boot(0);
        driver.Frame();
    }

    UtilityButton& Make(Engine::GameObject& parent, const char* name, Engine::UI::Vec2 at) {
        auto& b = UI::Factory::Button<UtilityButton>(parent, name, "button_primary", "", "icon_plus");
        Engine::UI::RectOf(b.Object()).PlaceTopLeft(at, {200, 60});
        b.OnSubmitted.Add([this, name] { pressed.push_back(name); });
        return b;
    }
    // The filter also accepts buttons that are not interactable, so the tap reaches a disabled
    // button and the refusal under test is the button's own. A failed ASSERT leaves this helper
    // only, not the calling test.
    void Tap(const char* name) {
        Engine::UI::WidgetFilter f;
        f.name = name;
        f.interactableOnly = false;
        ASSERT_TRUE(Engine::UI::WidgetQuery::Tap(f)) << name;
        driver.Frame();
    }

    // Order matters: members die in reverse, so the driver goes before the app, the app before its
    // display, and the audio manager before the device and settings it was built on.
    AudioTesting::RecordingAudioDevice device;
    Engine::MemoryDeviceSettings settings;
    Audio::AudioManager audio{device, settings};
    Engine::HeadlessDisplay display;
    Engine::Application app;
    Engine::HeadlessDriver driver{app};
    std::vector<std::string> pressed;
    UtilityButton* plain = nullptr;
    UtilityButton* cooled = nullptr;
    UtilityButton* locked = nullptr;
    UtilityButton* silent = nullptr;
    Engine::UI::CanvasGroup* lockedGroup = nullptr;
    UI::AutoDestroy* autoDestroy = nullptr;
};

TEST_F(ButtonsTest, ClickPlaysTheButtonsSoundThenActs) {
    Tap("Plain");
    EXPECT_EQ(pressed, (std::vector<std::string>{"Plain"}));
    EXPECT_EQ(device.Started(), (std::vector<std::string>{"click"}));
    // Without an emitter: the action, no sound.
    Tap("Silent");
    EXPECT_EQ(pressed.size(), 2u);
    // Still the one voice of the first tap: the second press added a name but no sound.
    EXPECT_EQ(device.Voices().size(), 1u);
}

TEST_F(ButtonsTest, ButtonsThatAreNotInteractableIgnoreClicksAndSubmits) {
    plain->SetInteractable(false);
    Tap("Plain");
    plain->OnSubmitEvent();
    // Here the button's own flag stays on; turning off the group above it is enough to block both
    // the tap and the submit event.
    lockedGroup->SetInteractable(false);
    Tap("InGroup");
    locked->OnSubmitEvent();
    EXPECT_TRUE(pressed.empty());
    EXPECT_TRUE(device.Voices().empty());
    plain->SetInteractable(true);
    plain->OnSubmitEvent();
    // One entry, so the presses refused earlier were dropped and not kept for later.
    EXPECT_EQ(pressed, (std::vector<std::string>{"Plain"}));
}

TEST_F(ButtonsTest, CooldownSwallowsPressesAfterEachEnablingButStillClicks) {
    struct Step {
        double wait;
        bool accepted;
    };
    // The game started less than a second ago, so the first press is inside the cooldown too.
    for (const Step& s : {Step{0.2, false}, Step{1.0, true}, Step{0.0, true}}) {
        driver.RunFor(s.wait);
        const size_t before = pressed.size();
        Tap("Cooled");
        EXPECT_EQ(pressed.size() - before, s.accepted ? 1u : 0u) << s.wait;
    }
    // Three taps, three clicks, though two were accepted: the sound does not depend on the
    // cooldown.
    EXPECT_EQ(device.CountOf("click"), 3);

    // Enabled again: a fresh cooldown.
    cooled->Object().SetActive(false);
    cooled->Object().SetActive(true);
    Tap("Cooled");
    EXPECT_EQ(pressed.size(), 2u);
    driver.RunFor(1.1);
    Tap("Cooled");
    EXPECT_EQ(pressed.size(), 3u);
    // Without cooldownOnEnable the cooldown counts from the start of the game only.
    plain->buttonCooldown = 0.5f;
    // More than 2.3 s have run by now (0.2 + 1.0 + 1.1), well past the 0.5 s just set.
    Tap("Plain");
    EXPECT_EQ(pressed.back(), "Plain");
}

TEST_F(ButtonsTest, AutoDestroyRemovesItsObjectAfterItsLifetime) {
    auto& object = autoDestroy->Object();
    EXPECT_FLOAT_EQ(autoDestroy->lifetimeInSeconds, 15);
    driver.RunFor(14.9);
    EXPECT_FALSE(object.IsMarkedForDestroy());
    driver.RunFor(0.2);
    // 14.9 + 0.2 passes the 15 s lifetime. The object is looked up by name because the reference
    // taken above may no longer be used once it is destroyed.
    EXPECT_EQ(app.Scenes().ActiveScene()->FindRoot("Effect"), nullptr);
}

TEST_F(ButtonsTest, SafeSetActiveIgnoresAMissingObject) {
    UI::UIShowExtensions::SafeSetActive(nullptr, true);
    // The same call on a real object must take effect, or ignoring null would prove nothing.
    UI::UIShowExtensions::SafeSetActive(&plain->Object(), false);
    EXPECT_FALSE(plain->Object().ActiveSelf());
}

}  // namespace
