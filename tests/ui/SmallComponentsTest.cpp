/*
 * Runs small screen components on the headless engine: a sprite animator with its sounds, an
 * object shown or hidden by platform, an external link, and the screen manager's transition. The
 * first two tests build small scenes by hand, boot them and read the components through pointers
 * filled by the scene builders, so nothing is touched before Boot. The transition test instead
 * works on the shared screens fixture with the UI scene loaded.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/AudioEventEmitter.h"
#include "audio/AudioManager.h"
#include "engine/core/Application.h"
#include "engine/core/MemoryDeviceSettings.h"
#include "engine/core/Scene.h"
#include "engine/headless/HeadlessDriver.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "platform/IUrlOpener.h"
#include "tests/audio/RecordingAudioDevice.h"
#include "tests/ui/ScreensFixture.h"
#include "ui/screens/SmallComponents.h"
#include "ui/screens/UIAnimatorController.h"

namespace {

// Stores each URL in call order instead of opening it, so a test can check both the address and
// the number of calls.
class RecordingUrlOpener final : public Platform::IUrlOpener {
public:
    void OpenUrl(const std::string& url) override { opened.push_back(url); }
    std::vector<std::string> opened;
};

class SmallComponentsTest : public ::testing::Test {
protected:
    // The platform is a static value shared by the whole process; without this reset the last row
    // of a test, or one stopped by a failed assertion, would leak into the next.
    void TearDown() override { UI::CurrentPlatform::Value = UI::RuntimePlatform::Desktop; }

    // Declared before the driver, which is constructed from it.
    Engine::Application app;
    Engine::HeadlessDriver driver{app};
};

TEST_F(SmallComponentsTest, AnimatorControllerPlaysSpriteClipsOneAfterAnotherWithTheirSounds) {
    AudioTesting::RecordingAudioDevice device;
    Engine::MemoryDeviceSettings settings;
    Audio::AudioManager audio(device, settings);
    UI::UIAnimatorController* chest = nullptr;
    Engine::UI::Image* image = nullptr;
    app.Scenes().AddScene("chest", [&](Engine::Scene& scene) {
        auto& object = scene.CreateObject("Chest");
        image = &object.AddComponent<Engine::UI::Image>();
        chest = &object.AddComponent<UI::UIAnimatorController>();
        chest->eventEmitterOpen = &object.AddComponent<Audio::AudioEventEmitter>("chest_open");
    });
    app.Boot(0);
    // This scene has no container to inject from, so the audio manager is handed over directly,
    // once Boot has created the controller.
    chest->Inject(&audio);
    chest->AddClip("intro", {"chest_a", "chest_b"}, 10);
    chest->AddClip("idle", {"chest_idle_1", "chest_idle_2"}, 10);
    chest->AddClip("open", {"chest_open_1", "chest_open_2", "chest_open_3"}, 10);
    // Adding clips starts none of them.
    EXPECT_EQ(chest->GetAnimationState(), "");

    chest->SetAnimation("intro", false);
    // Queued behind the intro, so the first frame still shows "intro"; 0.31 simulated seconds
    // later the loop has taken over.
    chest->AddAnimation("idle", true);
    driver.Frame(0.01);
    EXPECT_EQ(chest->GetAnimationState(), "intro");
    EXPECT_EQ(image->Sprite(), "chest_a");
    driver.RunFor(0.3, 0.05);
    EXPECT_EQ(chest->GetAnimationState(), "idle");
    // The loop keeps going; nothing queued after it takes over.
    driver.RunFor(1, 0.05);
    EXPECT_EQ(chest->GetAnimationState(), "idle");

    // Replaces the looping idle clip at once. Not looped itself, it stays on its last sprite when
    // it ends.
    chest->SetAnimation("open", false);
    chest->PlayOpen();
    driver.RunFor(1, 0.05);
    EXPECT_EQ(chest->GetAnimationState(), "open");
    EXPECT_EQ(image->Sprite(), "chest_open_3");
    // The list is exact: the intro and idle clips were silent, and opening the chest started one
    // sound, not two.
    EXPECT_EQ(device.Started(), (std::vector<std::string>{"chest_open"}));
    chest->PlayIntro();  // no emitter: nothing
    EXPECT_EQ(device.Voices().size(), 1u);
}

TEST_F(SmallComponentsTest, PlatformSpecificObjectsAndExternalLinks) {
    struct Case {
        UI::RuntimePlatform platform;
        bool showOnIOS;
        bool showOnAndroid;
        bool active;
    };
    // The flags matter on the phones only: Android with just the iOS flag is hidden, while Desktop
    // with neither flag stays visible.
    for (const Case& c : {Case{UI::RuntimePlatform::Android, true, false, false},
                          Case{UI::RuntimePlatform::Android, false, true, true},
                          Case{UI::RuntimePlatform::IOS, false, true, false},
                          Case{UI::RuntimePlatform::Desktop, false, false, true}}) {
        // Set before the row's own application boots, so its component starts under this platform.
        UI::CurrentPlatform::Value = c.platform;
        Engine::Application local;
        Engine::HeadlessDriver localDriver(local);
        Engine::GameObject* object = nullptr;
        local.Scenes().AddScene("p", [&](Engine::Scene& scene) {
            object = &scene.CreateObject("OnlySomewhere");
            auto& p = object->AddComponent<UI::PlatformSpecificComponent>();
            p.showOnIOS = c.showOnIOS;
            p.showOnAndroid = c.showOnAndroid;
        });
        local.Boot(0);
        localDriver.Frame();
        EXPECT_EQ(object->ActiveSelf(), c.active) << static_cast<int>(c.platform);
    }

    RecordingUrlOpener opener;
    UI::OpenExternalLink* link = nullptr;
    app.Scenes().AddScene("links", [&](Engine::Scene& scene) {
        link = &scene.CreateObject("Link").AddComponent<UI::OpenExternalLink>("https://umbrak.example/terms");
    });
    app.Boot(0);
    // Without an opener the call does nothing; only the second one, after Inject, reaches the
    // list.
    link->OpenLink();
    link->Inject(&opener);
    link->OpenLink();
    EXPECT_EQ(opener.opened, (std::vector<std::string>{"https://umbrak.example/terms"}));
}

class TransitionTest : public ScreensTesting::ScreensFixture {};

TEST_F(TransitionTest, DisplayTransitionCoversAndEndsInTransitionOver) {
    LoadUIScene();
    ASSERT_TRUE(Tap("ButtonPlayer"));
    auto* manager = Manager();
    EXPECT_FALSE(manager->TransitionCompleted());
    manager->DisplayTransition();
    // The home screen's object is active again, without a push or its events.
    EXPECT_TRUE(manager->homeScreen->Object().ActiveSelf());
    // Active but not shown: the transition bypasses the screen's normal entry, so the stack keeps
    // PlayerScreen on top.
    EXPECT_FALSE(manager->homeScreen->IsShown());
    EXPECT_EQ(Stack(), "HomeScreen,PlayerScreen");
    driver.RunFor(0.3);
    EXPECT_FALSE(manager->TransitionCompleted());
    // Checked at 0.3 and 0.9 seconds, so the transition must end somewhere between the two.
    driver.RunFor(0.6);
    EXPECT_TRUE(manager->TransitionCompleted());
    // The gate's destroy sequence then goes home.
    manager->SetHome();
    driver.RunFor(0.5);
    EXPECT_EQ(Stack(), "HomeScreen");
}

}  // namespace
