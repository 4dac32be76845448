// GoHButtonManager: puts a ButtonOpenGoH over every gate the player can act on — created, open,
// or closed with rewards still to collect — as gates come into existence, and fixes each
// created or open gate's player level once the tutorial is done ("FTUE Completed" is 1): the
// saved level, or the gate's rarity plus the highest demons' average level when none was saved.
//
// It looks at the gates when it starts, at the end phase of every turn, when the app is paused
// or resumed, when the clock starts running live (the map is built before the game has loaded,
// so its start finds no gates) and when the tutorial asks (AddGohsToMap). Nothing happens unless
// the clock runs live: no button is made during loading or a catch-up. A button is made once per
// gate and never removed from the list; a finished gate's button plays its exit and stays.
// While FTUEMode is set only FTUEGoH can get a button.
//
// A main-scene component beside the map; its collaborators are injected (the screen manager is
// looked up once the UI scene has loaded), the buttons' layer, camera and template set by the
// builder. Main thread only.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/InjectionContext.h"
#include "engine/ui/Geometry.h"

namespace Audio {
class IAudioManager;
}
namespace Engine {
class IDeviceSettings;
}
namespace Engine::UI {
class OrthographicCamera;
}
namespace Gameplay {
class GameplayEventManager;
}
namespace Gameplay::Detail {
class GoH;
}
namespace InGameData {
class GameDataManager;
class IUIMessageManager;
}  // namespace InGameData

namespace UI {

class ButtonOpenGoH;
class MapGrid;
class UIMessageManager;

class GoHButtonManager : public Engine::Component {
public:
    static constexpr const char* FtueCompletedKey = "FTUE Completed";

    // Makes a button (inactive, not yet awake) for a gate under the layer.
    using ButtonTemplate = std::function<ButtonOpenGoH&(Engine::GameObject& layer, Gameplay::Detail::GoH& gate)>;
    ButtonTemplate goHButtonPrefab;
    Engine::GameObject* mapCanvas = nullptr;
    Engine::UI::OrthographicCamera* camera = nullptr;
    // Shows a gate's zones once its button has appeared (null: no cells, as in a test).
    MapGrid* mapGrid = nullptr;
    // Centres the map on a world point; called once, for the first gate that gets a button, so
    // a player starts looking at a gate on a map wider than the screen (unset: never).
    std::function<void(Engine::UI::Vec2 world)> focusCamera;

    void Inject(InGameData::GameDataManager* data, Audio::IAudioManager* audio, UIMessageManager* messages,
                Engine::IDeviceSettings* settings, Gameplay::GameplayEventManager* events);
    void InjectDependencies(Engine::InjectionContext& context) override;

    void AddGohsToMap();
    ButtonOpenGoH& InstantiateGoHButton(Gameplay::Detail::GoH& goH);
    void DestroyGohButton(Gameplay::Detail::GoH& goH);

    bool FTUEMode = false;
    Gameplay::Detail::GoH* FTUEGoH = nullptr;

    // One entry per button made, in the order made; an entry outlives a destroyed button.
    struct Entry {
        int goHId = -1;
        Engine::Ref<ButtonOpenGoH> button;
    };
    const std::vector<Entry>& GoHButtons() const { return goHButtons; }
    bool HasButton(int goHId) const;
    // The live button of a gate (by meta id), or null.
    ButtonOpenGoH* ButtonOf(int goHId) const;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    InGameData::GameDataManager* dataManager = nullptr;
    Audio::IAudioManager* audioManager = nullptr;
    UIMessageManager* messageManager = nullptr;
    Engine::IDeviceSettings* settings = nullptr;
    Gameplay::GameplayEventManager* gameplayEvents = nullptr;
    std::vector<Entry> goHButtons;
    bool wasLive = false;
    bool focused = false;
};

}  // namespace UI
