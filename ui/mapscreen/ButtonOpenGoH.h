// ButtonOpenGoH: the floating button over one gate on the map: the gate's countdown, its level,
// a frame in the gate's rarity colour, a portrait for each demon summoned into it; it pops in,
// and once its gate is finished (closed or destroyed, nothing left to collect) it leaves the
// map while the player is on the home screen. A tap opens the gate screen (open and closed
// gates) or says the gate has not opened yet (created gates).
//
// Made by GoHButtonManager (BuildGoHButton is the template), which sets the widget fields,
// calls Inject and InitializeGoHButton before the button awakes, and keeps the button. The
// gate outlives the button's use of it (the registries are rebuilt only with a new main scene).
// Each frame it follows the map camera (world -> screen; at the view's edge while its gate is
// outside the view) and refreshes its texts only when what they show changes, so a steady frame
// allocates nothing. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/Geometry.h"
#include "ui/screens/UIButtonBase.h"

namespace Engine {
class IDeviceSettings;
}
namespace Engine::UI {
class Animator;
class Image;
class OrthographicCamera;
class Text;
}  // namespace Engine::UI
namespace Gameplay::Detail {
class Demon;
class GoH;
}  // namespace Gameplay::Detail
namespace InGameData {
class GameDataManager;
class IUIMessageManager;
}  // namespace InGameData
namespace Localization {
class LocalizationText;
}

namespace UI {

class UIScreenManager;

class ButtonOpenGoH : public UIButtonBase {
public:
    static constexpr const char* NamePrefix = "ButtonOpenGoH_";
    static constexpr const char* StateParameter = "GoH_state";
    static constexpr const char* StartTrigger = "start";
    static constexpr const char* HideTrigger = "hideButton";
    static constexpr const char* IdleState = "idle";
    static constexpr const char* ClosedKey = "GoHButton_closed";
    static constexpr const char* RemainingKey = "GoHButton_remaining";
    static constexpr const char* StartsKey = "GoHButton_starts";
    static constexpr const char* EmptyKey = "empty";
    static constexpr const char* NotOpenYetKey = "GoHButton_toMessageManager";
    static constexpr const char* SilhouetteSprite = "demon_silhouette";
    // Seconds of real time between two looks at whether the gate is finished.
    static constexpr double LifetimeCheckSeconds = 2.0;

    // Widgets, set by the template.
    Engine::UI::Text* timeText = nullptr;
    Engine::UI::Text* levelText = nullptr;
    std::vector<Engine::UI::Image*> demonTokens;
    Engine::UI::Animator* statesAnimator = nullptr;
    Engine::UI::Animator* gohButtonAnimator = nullptr;
    Engine::UI::Image* timeFrame = nullptr;
    Engine::UI::Image* externalFrame = nullptr;
    // Indexed by rarity (Common 0 .. Legendary 3).
    std::array<std::string, 4> timeFrameSprites;
    std::array<std::string, 4> externalFrameSprites;
    // The map camera the button follows, and where on the map (world units) it stands.
    Engine::UI::OrthographicCamera* camera = nullptr;
    Engine::UI::Vec2 worldPosition;
    // How close to the layer's edges the button's anchor may come (points): clear of the status
    // strip at the top and of the navigation at the bottom.
    Engine::UI::Insets viewMargins{80, 200, 80, 300};

    // Where the art is (the game sets its content folder's "art"), and whether a sprite of that
    // name exists there (<name>.svg or .png). Asked when a slot's demon changes.
    static inline std::filesystem::path ArtFolder = "content/art";
    static std::function<bool(const std::string&)> SpriteExists;
    // The portrait of a demon: its card's sprite when it names one, else
    // "demon_portrait_<id>", and the silhouette when that sprite is missing.
    static std::string PortraitSprite(const std::string& cardSprite, int demonId);

    // The screen manager lives in the UI scene, loaded after the map; without one the button
    // looks it up when it needs it.
    void Inject(UIScreenManager* screens, InGameData::GameDataManager* data, InGameData::IUIMessageManager* messages);
    void InjectDependencies(Engine::InjectionContext& context) override;

    void InitializeGoHButton(Gameplay::Detail::GoH& target);
    void HideButtonAnimation(Gameplay::Detail::GoH& gate);
    Gameplay::Detail::GoH* TargetGoH() const { return targetGoH; }
    // The meta id of the gate; -1 before InitializeGoHButton.
    int GoHId() const;
    // True once the exit animation has played out (the object is then inactive).
    bool Left() const { return left; }

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void OnSubmit() override;

private:
    Engine::Routine Entrance();
    Engine::Routine LifetimeCheck();
    bool Finished() const;
    UIScreenManager* Screens();
    void RefreshTime();
    void RefreshTokens();
    void FollowCamera();

    Engine::Ref<UIScreenManager> screenManager;
    InGameData::GameDataManager* dataManager = nullptr;
    InGameData::IUIMessageManager* messageManager = nullptr;
    Localization::LocalizationText* timeTextLoc = nullptr;
    Localization::LocalizationText* levelTextLoc = nullptr;
    Gameplay::Detail::GoH* targetGoH = nullptr;
    Engine::RoutineHandle entrance;
    Engine::RoutineHandle lifetime;
    // What the time text shows now: the key and the two figures of the countdown.
    const char* shownKey = nullptr;
    int64_t shownFigures = INT64_MIN;
    std::vector<const Gameplay::Detail::Demon*> shownDemons;
    Engine::UI::Vec2 shownOffset{-1e9f, -1e9f};
    bool left = false;
};

}  // namespace UI
