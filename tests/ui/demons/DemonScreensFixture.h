// DemonScreensFixture: the whole game with its screens on a headless display — its main scene,
// services and embedded backend (a SQLite file in a temporary directory, the shipped content
// imported on the first run) — started, live, the UI scene loaded and the terms accepted, with
// the demon screens' parts at hand.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "apps/umbrak/HeadlessGame.h"
#include "audio/AudioManager.h"
#include "data/pipeline/GameDataManager.h"
#include "economy/wallet/PlayerWallet.h"
#include "engine/core/MemoryDeviceSettings.h"
#include "engine/headless/HeadlessDisplay.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tween.h"
#include "engine/ui/WidgetQuery.h"
#include "gameplay/demons/DemonCard.h"
#include "tests/apps/umbrak/GameTestSupport.h"
#include "tests/audio/RecordingAudioDevice.h"
#include "ui/demons/DemonScreenActions.h"
#include "ui/screens/Popups.h"
#include "ui/screens/UIMessageManager.h"
#include "ui/screens/UIScene.h"
#include "ui/screens/UIScreen.h"
#include "ui/screens/UIScreenManager.h"

namespace DemonTesting {

// Builds a full game for each test and offers shortcuts for driving it. SetUp wires the UI objects
// and the UI scene into the game's options, attaches the display, starts the game and runs it
// until the screen manager has started. A test then acts through Tap or Act, which both run the
// game afterwards, and reads the outcome through Data, Wallet, Card, Top or ErrorShown. Those
// accessors go through the game pointer, so they work only between SetUp and TearDown.
class DemonScreensFixture : public ::testing::Test {
protected:
    void SetUp() override {
        auto options = UmbrakGame::Testing::GameOptions(directory.Path(), out);
        options.AddScreens = [this](Engine::Scene& scene, UmbrakGame::MainSceneParts& parts) {
            screens = UI::AddMainSceneObjects(scene, UI::ScreensOptions{audio.get(), false});
            parts.ScreenMessages = screens.messages;
        };
        options.RegisterMoreScenes = [this](Engine::Application& app) {
            UI::RegisterUIScene(app, UI::ScreensOptions{audio.get(), false});
        };
        game = std::make_unique<UmbrakGame::HeadlessGame>(std::move(options));
        game->App().SetDisplay(&display);
        game->Start();
        // A fatal assertion in SetUp makes GoogleTest skip the test body, so the tests can rely on
        // a live game and a started screen manager.
        ASSERT_TRUE(game->RunUntilLive());
        ASSERT_TRUE(game->RunUntil([&] { return Manager() != nullptr && Manager()->HasStarted(); }, 30));
        ASSERT_TRUE(game->RunFor(1));
        ASSERT_TRUE(Tap("ButtonAccept"));
    }

    // The display is detached before the game goes, and tweens are killed last because they are
    // held outside the game object. GoogleTest runs this even when SetUp failed, hence the null
    // check.
    void TearDown() override {
        if (game != nullptr) game->App().SetDisplay(nullptr);
        game.reset();
        Engine::UI::Tweens::KillAll();
    }

    template <typename T>
    T* Find() {
        return game->App().Scenes().FindObjectOfType<T>(true);
    }
    UI::UIScreenManager* Manager() { return game->App().Scenes().FindObjectOfType<UI::UIScreenManager>(); }
    std::string Top() {
        auto* m = Manager();
        return m != nullptr && m->Top() != nullptr ? m->Top()->Object().Name() : "";
    }

    // A finger's tap on the first visible, interactable widget of that name, then time to settle.
    bool Tap(std::string_view name, double settle = 0.6) {
        Engine::UI::WidgetFilter filter;
        filter.name = name;
        // No matching widget gives false at once, without running the game, so an asserted Tap
        // also proves that the widget was there to be tapped.
        if (!Engine::UI::WidgetQuery::Tap(filter)) return false;
        return game->RunFor(settle);
    }
    bool Visible(std::string_view name) {
        Engine::UI::WidgetFilter filter;
        filter.name = name;
        // Widgets that cannot be pressed count here too, unlike in Tap.
        filter.interactableOnly = false;
        return Engine::UI::WidgetQuery::Find(filter).has_value();
    }

    InGameData::GameDataManager& Data() { return *game->Parts().DataManager; }
    Economy::PlayerWallet& Wallet() { return *game->Parts().Wallet; }
    Gameplay::DemonCard* Card(int demonId) { return Data().DemonCardsData().GetCard(demonId); }
    int OwnedCards(int demonId) { return Wallet().GetDemonCollectible(demonId).DemonCards(); }

    // A player action as the screens run it, waited for; the refusal's text, or "" on success.
    std::string Act(const UI::DemonScreenActions::Call& call) {
        // The callback writes to locals of this method, so the game has to run until the answer
        // arrives before they go out of scope.
        auto* actions = Find<UI::DemonScreenActions>();
        EXPECT_NE(actions, nullptr);
        bool finished = false;
        std::string refusal;
        actions->Run(this, call, [&](const std::optional<Actions::ActionRefusal>& r) {
            finished = true;
            // An empty refusal message becomes "refused", because "" is reserved for success.
            if (r) refusal = r->Message.empty() ? "refused" : r->Message;
        });
        EXPECT_TRUE(game->RunUntil([&] { return finished; }, 30));
        return refusal;
    }

    // Returns "" when there is no popup, when it is inactive or when it has no text widget, so a
    // comparison with the expected text also checks that the popup is open.
    std::string ErrorShown() {
        auto* popup = screens.messages->errorMessagePopup;
        if (popup == nullptr || !popup->Object().ActiveSelf()) return "";
        return popup->messageText != nullptr ? popup->messageText->GetText() : "";
    }

    InGameData::Testing::TempDirectory directory;
    std::ostringstream out;
    AudioTesting::RecordingAudioDevice device;
    Engine::HeadlessDisplay display;
    Engine::MemoryDeviceSettings audioSettings;
    // Built from device and audioSettings, which is why both are declared above it: members are
    // initialised in declaration order.
    std::unique_ptr<Audio::AudioManager> audio = std::make_unique<Audio::AudioManager>(device, audioSettings);
    UI::MainSceneScreens screens;
    // Declared last, so it would also be destroyed first, before the display, audio and directory
    // it was set up with.
    std::unique_ptr<UmbrakGame::HeadlessGame> game;
};

}  // namespace DemonTesting
