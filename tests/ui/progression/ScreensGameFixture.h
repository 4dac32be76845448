// ScreensGameFixture: the whole game with its screens on a headless display — the game's own
// main scene, services and embedded backend (a SQLite file in a temporary directory, the
// shipped content imported), the UI scene loaded by the loading screen, the terms accepted.
// Taps go through the pointer queue as a finger's would. A second client of the same backend
// (BackendView) plays the other players a test needs.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "apps/umbrak/HeadlessGame.h"
#include "audio/AudioManager.h"
#include "engine/core/MemoryDeviceSettings.h"
#include "engine/headless/HeadlessDisplay.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetQuery.h"
#include "tests/apps/umbrak/GameTestSupport.h"
#include "tests/audio/RecordingAudioDevice.h"
#include "ui/screens/Popups.h"
#include "ui/screens/UIMessageManager.h"
#include "ui/screens/UIScene.h"
#include "ui/screens/UIScreenManager.h"

namespace ScreensGameTesting {

class ScreensGameFixture : public ::testing::Test {
protected:
    void TearDown() override {
        if (game != nullptr) game->App().SetDisplay(nullptr);
        game.reset();
    }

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

    // Starts the game and waits for its screens; `before` runs once the game plays live.
    void StartGame() {
        game = std::make_unique<UmbrakGame::HeadlessGame>(Options());
        game->App().SetDisplay(&display);
        game->Start();
        ASSERT_TRUE(game->RunUntilLive());
        ASSERT_TRUE(WaitForScreens());
        if (screens.messages->acceptConditionsPopup->Object().ActiveSelf()) {
            ASSERT_TRUE(Tap("ButtonAccept"));
        }
    }

    // The screens after a start or a restart: the manager there and started.
    bool WaitForScreens() {
        return game->RunUntil(
                   [&] {
                       auto* m = Manager();
                       return m != nullptr && m->HasStarted();
                   },
                   60) &&
               game->RunFor(1);
    }

    UI::UIScreenManager* Manager() { return game->App().Scenes().FindObjectOfType<UI::UIScreenManager>(); }

    bool Tap(std::string_view name, int index = 0) {
        Engine::UI::WidgetFilter filter;
        filter.name = name;
        filter.index = index;
        if (!Engine::UI::WidgetQuery::Tap(filter)) return false;
        return game->RunFor(0.6);
    }
    // Whether a widget of that name is shown and takes taps.
    static bool CanTap(std::string_view name) {
        Engine::UI::WidgetFilter filter;
        filter.name = name;
        return Engine::UI::WidgetQuery::Find(filter).has_value();
    }
    // The first component T in the loaded scenes whose object is named `name`.
    template <typename T>
    T* Find(std::string_view name) {
        std::vector<T*> all;
        game->App().Scenes().FindObjectsOfType<T>(all, true);
        for (T* t : all)
            if (t->Object().Name() == name) return t;
        return nullptr;
    }

    InGameData::Testing::TempDirectory directory;
    std::ostringstream out;
    AudioTesting::RecordingAudioDevice device;
    Engine::HeadlessDisplay display;
    Engine::MemoryDeviceSettings audioSettings;
    std::unique_ptr<Audio::AudioManager> audio = std::make_unique<Audio::AudioManager>(device, audioSettings);
    UI::MainSceneScreens screens;
    std::unique_ptr<UmbrakGame::HeadlessGame> game;
};

}  // namespace ScreensGameTesting
