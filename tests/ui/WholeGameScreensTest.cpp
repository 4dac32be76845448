// The screens on the whole game: the game's own main scene, services and embedded backend (a
// SQLite file in a temporary directory, the shipped content imported on the first run), with
// the screens added through the main scene's hook, on a headless display.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "accounts/localization/Numbers.h"
#include "apps/umbrak/HeadlessGame.h"
#include "audio/AudioManager.h"
#include "data/messages/IUIMessageManager.h"
#include "economy/wallet/PlayerWallet.h"
#include "engine/core/MemoryDeviceSettings.h"
#include "engine/core/WaspContainer.h"
#include "engine/headless/HeadlessDisplay.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetQuery.h"
#include "tests/apps/umbrak/GameTestSupport.h"
#include "tests/audio/RecordingAudioDevice.h"
#include "ui/screens/CurrenciesPanel.h"
#include "ui/screens/KeyartPopup.h"
#include "ui/screens/Popups.h"
#include "ui/screens/UIMessageManager.h"
#include "ui/screens/UIScene.h"
#include "ui/screens/UIScreen.h"
#include "ui/screens/UIScreenManager.h"

namespace {

class WholeGameScreensTest : public ::testing::Test {
protected:
    UmbrakGame::HeadlessGameOptions Options() {
        auto options = UmbrakGame::Testing::GameOptions(directory.Path(), out);
        options.AddScreens = [this](Engine::Scene& scene, UmbrakGame::MainSceneParts& parts) {
            screens = UI::AddMainSceneObjects(scene, UI::ScreensOptions{audio.get(), false});
            parts.ScreenMessages = screens.messages;
        };
        options.RegisterMoreScenes = [this](Engine::Application& app) {
            UI::RegisterUIScene(app, UI::ScreensOptions{audio.get(), false});
        };
        return options;
    }

    bool Tap(UmbrakGame::HeadlessGame& game, const char* name) {
        Engine::UI::WidgetFilter filter;
        filter.name = name;
        if (!Engine::UI::WidgetQuery::Tap(filter)) return false;
        return game.RunFor(0.6);
    }

    InGameData::Testing::TempDirectory directory;
    std::ostringstream out;
    AudioTesting::RecordingAudioDevice device;
    Engine::HeadlessDisplay display;
    Engine::MemoryDeviceSettings audioSettings;
    std::unique_ptr<Audio::AudioManager> audio = std::make_unique<Audio::AudioManager>(device, audioSettings);
    UI::MainSceneScreens screens;
};

TEST_F(WholeGameScreensTest, TheGameLoadsItsScreensAndTheServicesShowTheirPopupsThere) {
    UmbrakGame::HeadlessGame game(Options());
    game.App().SetDisplay(&display);
    game.Start();
    ASSERT_TRUE(game.RunUntilLive());
    ASSERT_TRUE(game.RunUntil(
        [&] {
            auto* m = game.App().Scenes().FindObjectOfType<UI::UIScreenManager>();
            return m != nullptr && m->HasStarted();
        },
        30));
    ASSERT_TRUE(game.RunFor(1));

    // All four loading steps came from the game itself.
    EXPECT_GT(screens.keyart->progress, 1.0f);
    EXPECT_FALSE(screens.keyart->Object().ActiveSelf());

    // The services reach the screens' popups, not the headless log lines.
    auto* container = Engine::WaspSceneContainer::Instance();
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->GetValue<InGameData::IUIMessageManager>(),
              static_cast<InGameData::IUIMessageManager*>(screens.messages));

    // A new player has not accepted the terms: the popup is up once the clock runs.
    auto* terms = screens.messages->acceptConditionsPopup;
    EXPECT_TRUE(terms->Object().ActiveSelf());
    ASSERT_TRUE(Tap(game, "ButtonAccept"));
    EXPECT_FALSE(terms->Object().ActiveSelf());
    EXPECT_EQ(game.Services().Settings().GetInt(UI::UIMessageManager::HasAcceptedTermsKey), 1);

    // The currency panel shows the wallet's balances.
    auto* panel = game.App().Scenes().FindObjectOfType<UI::CurrenciesPanel>();
    ASSERT_NE(panel, nullptr);
    Economy::PlayerWallet& wallet = *game.Parts().Wallet;
    ASSERT_TRUE(game.RunFor(1));
    EXPECT_EQ(panel->goldText->GetText(), Localization::Numbers::DisplayAsShortNumber(wallet.Gold()));
    EXPECT_EQ(panel->rubyText->GetText(), Localization::Numbers::DisplayAsShortNumber(wallet.Ruby()));

    // A service's error shows in the error popup.
    game.Parts().ScreenMessages->DisplayErrorMessage("goh_noMana", true);
    EXPECT_TRUE(screens.messages->errorMessagePopup->Object().ActiveSelf());
    ASSERT_TRUE(Tap(game, "ButtonCloseError"));
    EXPECT_FALSE(screens.messages->errorMessagePopup->Object().ActiveSelf());

    // And the screens work as a finger drives them.
    ASSERT_TRUE(Tap(game, "ButtonChallenges"));
    auto* manager = game.App().Scenes().FindObjectOfType<UI::UIScreenManager>();
    EXPECT_EQ(manager->Top()->Object().Name(), "UIChallengesScreen");
    ASSERT_TRUE(Tap(game, "HomeButton"));
    EXPECT_EQ(manager->ScreenStack().size(), 1u);
    EXPECT_EQ(device.CountOf("click"), 4);
    game.App().SetDisplay(nullptr);
}

}  // namespace
