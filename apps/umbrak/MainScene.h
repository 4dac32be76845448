// MainScene: the game's main scene as a headless game runs it — the scene container, the data
// pipeline (reader, writer, data manager, meta-data backups), the device login, the plain
// managers, localization, the popup manager, the service gate, challenges, the clock, the
// title-data change detector, the status reporter and the script runner — injected by one
// scene injector, root objects in this order.
//
// Register adds the scene's builder to the app (build index 0 when first, so a reload of the
// first scene rebuilds it). Main thread; `services` and `parts` outlive the app's scenes.
#pragma once

#include <filesystem>
#include <functional>

#include "apps/umbrak/GameServices.h"
#include "apps/umbrak/MainSceneParts.h"
#include "engine/core/Application.h"
#include "engine/core/Scene.h"

namespace UmbrakGame {

class GameScript;

struct MainSceneConfig {
    int TurnSeconds = 60;
    // Where the meta-data backups go; empty: "dataBackups" under the data directory.
    std::filesystem::path BackupDir;
    // Timed player actions; nullptr: none.
    const GameScript* Script = nullptr;
    // With screens: adds their objects to the scene (map, loading screen, popups) before the
    // injector, and may set parts.ScreenMessages. Empty: a headless scene.
    std::function<void(Engine::Scene&, MainSceneParts&)> AddScreens;
};

class MainScene {
public:
    static constexpr const char* Name = "Main";

    static int Register(Engine::Application& app, GameServices& services, MainSceneConfig config,
                        MainSceneParts& parts);
};

}  // namespace UmbrakGame
