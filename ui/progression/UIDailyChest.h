// UIDailyChest: the daily chest's widget — locked with the summons counted toward it ("3/5")
// and the time to the next day's reward, or open with its exclamation mark once both
// conditions hold (five summons, and a daily coin on a new calendar day). The open control
// opens it; a successful opening starts the rate-the-app prompt.
//
// Component of the widget's object; main thread only. Collaborators (injected): the daily chest
// manager (the rules and the opening), the popup manager and the screen manager (the rate
// prompt). Texts are rewritten only when they change, and the countdown at most once a second.
// The builder sets the widgets and the open control.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/InjectionContext.h"

namespace Engine::UI {
class Image;
class Text;
}  // namespace Engine::UI
namespace Economy {
class DailyChestManager;
}

namespace UI {

class UIMessageManager;
class UIScreenManager;
class UtilityButton;

class UIDailyChest final : public Engine::Component {
public:
    static constexpr const char* NextRewardKey = "chest_nextRewardIn";

    Engine::UI::Text* timeUntilNextReward = nullptr;
    Engine::GameObject* frameNextRewardIn = nullptr;
    Engine::GameObject* exclamationIcon = nullptr;
    Engine::GameObject* openChest = nullptr;
    Engine::GameObject* lockedChest = nullptr;
    Engine::GameObject* summonIcon = nullptr;
    Engine::GameObject* chestBarOutline = nullptr;
    Engine::UI::Image* progressBarFill = nullptr;
    Engine::UI::Text* summonsCountText = nullptr;
    Engine::UI::Text* openChestText = nullptr;
    UtilityButton* openButton = nullptr;

    void Inject(Economy::DailyChestManager* chests, UIMessageManager* messages, UIScreenManager* screens);
    void InjectDependencies(Engine::InjectionContext& context) override;

    void ClaimChestReward();
    bool WaitTimeCompleted() const { return waitTimeCompleted; }
    bool SummonsCompleted() const { return summonsCompleted; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Show(bool open);

    Economy::DailyChestManager* chests = nullptr;
    UIMessageManager* messages = nullptr;
    UIScreenManager* screens = nullptr;
    bool waitTimeCompleted = false;
    bool summonsCompleted = false;
    int shownSummons = -1;
    int shownOpen = -1;
    double nextCountdown = 0;
};

}  // namespace UI
