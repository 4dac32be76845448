// UIScene: the game's screens as one scene, "MainScene UI", loaded additively over the main
// scene by the loading screen once the game has loaded; and the objects the screens add to
// the main scene itself (the map's camera and input, the loading screen, the popups).
//
//   RegisterUIScene        adds the "MainScene UI" builder to the app (returns its build index).
//   AddMainSceneObjects    called by the main scene's builder before its injector: the map
//                          (canvas "MapCanvas": the camera view over the stand-in map, the
//                          input manager and camera controller), the loading screen (canvas
//                          "LoadingCanvas": KeyartPopup) and the popups (canvas "PopupsCanvas":
//                          UIMessageManager and its panels, the input lock on top); and it
//                          gives the scene's economy manager the real-money products the store
//                          sells, unless it has its own. The popup
//                          manager it returns is the one to register as the scene's
//                          InGameData::IUIMessageManager and Gameplay::IStackableMessages.
//
// The UI scene: "UICanvas" (canvas, UIContainer, injector) > "SafeArea" > "Screens" (the home
// screen and every other screen), "StatusStrip" (level and currency panel, over every
// screen), "UIScreenManager" (with its transition animator and cover). Its container falls back
// to the main scene's, so screens get the main scene's managers.
//
// Main thread; `audio` (may be null: silent buttons) outlives the scenes.
#pragma once

#include "engine/core/Application.h"
#include "engine/core/Scene.h"

namespace Audio {
class AudioManager;
}
namespace UmbrakInput {
class InputManager;
}

namespace UI {

class UIMessageManager;
class KeyartPopup;
class CameraController;
class CameraShake;
class MapGrid;
class MapLayer;
class MapParticlesManager;

inline constexpr const char* UISceneName = "MainScene UI";

struct ScreensOptions {
    Audio::AudioManager* audio = nullptr;
    // Shows the debug log popup for DebugLog calls.
    bool debugEnabled = false;
    // Adds the test console and the start-up log (the `--cheats` flag); players never get them.
    bool cheats = false;
};

int RegisterUIScene(Engine::Application& app, ScreensOptions options);
// The builder itself (tests build it into a scene of their own).
void BuildUIScene(Engine::Scene& scene, const ScreensOptions& options);

struct MainSceneScreens {
    UIMessageManager* messages = nullptr;
    KeyartPopup* keyart = nullptr;
    CameraController* camera = nullptr;
    CameraShake* shake = nullptr;
    UmbrakInput::InputManager* input = nullptr;
    MapGrid* grid = nullptr;
    MapLayer* mapLayer = nullptr;
    MapParticlesManager* mapParticles = nullptr;
};
MainSceneScreens AddMainSceneObjects(Engine::Scene& scene, const ScreensOptions& options);

}  // namespace UI
