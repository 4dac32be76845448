// MapScreen: what the map screen adds to the main scene over the map — the gate buttons (the
// manager and its template), the next-gate countdown, the zoom feed, and the "while you were
// away" summary with the catch-up's event gatherer.
//
//   AddMapScreenObjects   called by the main scene's builder right after AddMainSceneObjects,
//                         before its injector: "MapOverlay" (inside the safe area of
//                         "MapCanvas", after "MapView") > "GoHButtons" (the buttons' layer,
//                         GoHButtonManager), "NextGohTextPanel"; "AwayPopup" on "PopupsCanvas".
//   BuildGoHButton        the button template: "ButtonOpenGoH_" + the gate's name, made
//                         inactive under `layer` (the manager activates it).
//
// Main thread, while the scene is being built (BuildGoHButton: also at run time).
#pragma once

#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace Gameplay::Detail {
class GoH;
}

namespace UI {

struct MainSceneScreens;
class ButtonOpenGoH;
class GoHButtonManager;
class MapScreenNextGohTextManager;
class AwayPopup;
class AwayEventGatherer;

struct MapScreenObjects {
    GoHButtonManager* buttons = nullptr;
    MapScreenNextGohTextManager* nextGate = nullptr;
    AwayEventGatherer* away = nullptr;
    AwayPopup* awayPopup = nullptr;
};

// `contentDir`: the game's content folder (its "art" holds the demons' portraits); empty: the
// working folder's "content".
MapScreenObjects AddMapScreenObjects(Engine::Scene& scene, const MainSceneScreens& made,
                                     const std::filesystem::path& contentDir = {});
ButtonOpenGoH& BuildGoHButton(Engine::GameObject& layer, Gameplay::Detail::GoH& gate);

}  // namespace UI
