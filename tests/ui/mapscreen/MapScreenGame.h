// MapScreenGame: the whole game (its main scene, services and the embedded backend on a SQLite
// file in a temporary directory) with the screens and the map screen's objects, on a headless
// display, with a manual backend clock so a test can be away for as long as it likes.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <sstream>
#include <string>

#include "apps/umbrak/HeadlessGame.h"
#include "apps/umbrak/HeadlessStatus.h"
#include "audio/AudioManager.h"
#include "backend/core/Clock.h"
#include "data/pipeline/GameDataManager.h"
#include "engine/core/MemoryDeviceSettings.h"
#include "engine/headless/HeadlessDisplay.h"
#include "engine/ui/WidgetQuery.h"
#include "gameplay/clock/GameTurnManager.h"
#include "tests/apps/umbrak/GameTestSupport.h"
#include "tests/audio/RecordingAudioDevice.h"
#include "ui/mapscreen/MapScreen.h"
#include "ui/screens/UIMessageManager.h"
#include "ui/screens/UIScene.h"
#include "ui/screens/UIScreenManager.h"

namespace MapScreenTesting {

class MapScreenGame : public ::testing::Test {
protected:
    UmbrakGame::HeadlessGameOptions Options() {
        auto options = UmbrakGame::Testing::GameOptions(directory.Path(), out);
        options.Services.EmbeddedClock = &clock;
        options.TurnSeconds = turnSeconds;
        options.Services.DeviceId = deviceId;
        options.AddScreens = [this](Engine::Scene& scene, UmbrakGame::MainSceneParts& parts) {
            screens = UI::AddMainSceneObjects(scene, UI::ScreensOptions{audio.get(), false});
            map = UI::AddMapScreenObjects(scene, screens);
            parts.ScreenMessages = screens.messages;
            if (onBuild) onBuild(parts);
        };
        options.RegisterMoreScenes = [this](Engine::Application& app) {
            UI::RegisterUIScene(app, UI::ScreensOptions{audio.get(), false});
        };
        return options;
    }

    // Player actions from the start (the game's script format), e.g. summons.
    static std::optional<UmbrakGame::GameScript> Script(const std::string& json) {
        auto parsed = UmbrakGame::GameScript::Parse(json, "script.json");
        if (auto* script = std::get_if<UmbrakGame::GameScript>(&parsed)) return *script;
        ADD_FAILURE() << "bad script";
        return std::nullopt;
    }
    // Three demons summoned into the first gate at once.
    static constexpr const char* SummonThree =
        R"([{"at": 0, "summon": {"goh": 1, "slot": 0, "demon": 1}},
            {"at": 0, "summon": {"goh": 1, "slot": 1, "demon": 2}},
            {"at": 0, "summon": {"goh": 1, "slot": 2, "demon": 3}}])";

    // A game started and played until its screens are up and the clock runs live.
    std::unique_ptr<UmbrakGame::HeadlessGame> StartGame(std::optional<UmbrakGame::GameScript> script = std::nullopt,
                                                         int ftueCompleted = -1) {
        auto options = Options();
        options.Script = std::move(script);
        auto game = std::make_unique<UmbrakGame::HeadlessGame>(std::move(options));
        if (ftueCompleted >= 0) (void)game->Services().Settings().SetInt("FTUE Completed", ftueCompleted);
        game->App().SetDisplay(&display);
        game->Start();
        EXPECT_TRUE(game->RunUntilLive());
        EXPECT_TRUE(game->RunUntil(
            [&] {
                auto* m = game->App().Scenes().FindObjectOfType<UI::UIScreenManager>();
                return m != nullptr && m->HasStarted();
            },
            30));
        EXPECT_TRUE(game->RunFor(1));
        // The terms of a new device come first.
        if (Visible("ButtonAccept")) {
            EXPECT_TRUE(Tap(*game, "ButtonAccept"));
        }
        // And after a long absence its summary.
        if (closeAway && Visible("ButtonCloseAway")) {
            EXPECT_TRUE(Tap(*game, "ButtonCloseAway"));
        }
        return game;
    }

    // Plays on until the periodic save has been stored, then ends the game.
    void SaveAndEnd(std::unique_ptr<UmbrakGame::HeadlessGame>& game) {
        const int before = SavesStored(*game);
        EXPECT_TRUE(game->RunUntil([&] { return SavesStored(*game) > before; }, 60));
        EndGame(game);
    }
    static int SavesStored(UmbrakGame::HeadlessGame& game);

    void EndGame(std::unique_ptr<UmbrakGame::HeadlessGame>& game) {
        if (!game) return;
        game->App().Scenes().UnloadEverything();
        game->App().SetDisplay(nullptr);
        game.reset();
    }

    bool Tap(UmbrakGame::HeadlessGame& game, std::string_view name, double settle = 0.6) {
        Engine::UI::WidgetFilter filter;
        filter.name = name;
        if (!Engine::UI::WidgetQuery::Tap(filter)) return false;
        return game.RunFor(settle);
    }
    bool Visible(std::string_view name) {
        Engine::UI::WidgetFilter filter;
        filter.name = name;
        return Engine::UI::WidgetQuery::Find(filter).has_value();
    }

    InGameData::Testing::TempDirectory directory;
    std::ostringstream out;
    Backend::ManualClock clock{Utility::DateTime(2026, 12, 23, 12, 0, 0)};
    int turnSeconds = 1;
    std::string deviceId = "device-a";
    bool closeAway = true;
    // Called as the main scene is built, before anything is injected (the clock's catch-up
    // comes later): the place to listen to the replay.
    std::function<void(UmbrakGame::MainSceneParts&)> onBuild;
    AudioTesting::RecordingAudioDevice device;
    Engine::HeadlessDisplay display;
    Engine::MemoryDeviceSettings audioSettings;
    std::unique_ptr<Audio::AudioManager> audio = std::make_unique<Audio::AudioManager>(device, audioSettings);
    UI::MainSceneScreens screens;
    UI::MapScreenObjects map;
};

inline int MapScreenGame::SavesStored(UmbrakGame::HeadlessGame& game) {
    return game.Parts().Status->SavesStored();
}

}  // namespace MapScreenTesting
