// DemonScreenManager: the demon collection screen — one DemonButton per demon card, in the
// cards' order, in a scroll view with inertia, and "owned / all" above them. A button opens the
// demon card (no submit button, cycling through every card). Hide and Close also hide the card.
//
// Built by BuildDemonScreens: demonButtonPrefab makes one button under a parent. The buttons
// are made when the screen starts (the UI scene loads after the game data) and again on
// SetDemonButton. Main thread; the data manager and wallet are injected.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/InjectionContext.h"
#include "ui/screens/UIScreen.h"

namespace Engine::UI {
class Text;
}
namespace Economy {
class PlayerWallet;
}
namespace InGameData {
class GameDataManager;
}
namespace Gameplay {
struct DemonCard;
}

namespace UI {

class DemonButton;
class UIDemonCard;

class DemonScreenManager final : public UIScreen {
public:
    std::function<DemonButton&(Engine::GameObject& parent)> demonButtonPrefab;
    Engine::GameObject* demonButtonPanel = nullptr;
    UIDemonCard* uiDemonCard = nullptr;
    Engine::UI::Text* demonCountText = nullptr;

    ~DemonScreenManager() override;

    void InjectCollection(InGameData::GameDataManager* data, Economy::PlayerWallet* wallet);
    void InjectDependencies(Engine::InjectionContext& context) override;

    void DisplayDemonCount();
    void SetDemonButton();
    void OpenDemonCard(Gameplay::DemonCard* card);
    const std::vector<DemonButton*>& DemonButtons() const { return demonButtons; }

    void Hide() override;
    void Close() override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    InGameData::GameDataManager* dataManager = nullptr;
    Economy::PlayerWallet* playerWallet = nullptr;
    std::vector<DemonButton*> demonButtons;
};

}  // namespace UI
