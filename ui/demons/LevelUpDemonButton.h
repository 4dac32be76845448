// LevelUpDemonButton: levels the demon up on the demon card. Shown and pressable only while the
// player owns the cards of the next level (below level 13); its price tag shows the level's
// currency and cost. A press locks the input and levels up through the player actions; a second
// press while that call is under way is ignored (no double payment). On success the level-up
// popup plays; a refusal shows its reason in the error popup (the player actions show it).
//
// The demon card refreshes it every frame (the button hides its own object). Main thread; wallet, data manager and popups are injected (absent: the button stays hidden).
#pragma once

#include <functional>

#include "engine/core/InjectionContext.h"
#include "ui/screens/UIButtonBase.h"

namespace Engine::UI {
class Image;
class Text;
}  // namespace Engine::UI
namespace Economy {
class PlayerWallet;
}
namespace InGameData {
class GameDataManager;
class IUIMessageManager;
}  // namespace InGameData
namespace Gameplay {
struct DemonCard;
}

namespace UI {

class LevelUpDemonButton final : public UIButtonBase {
public:
    static constexpr const char* InitializedLog = "Initialized Level Up Button";

    // The price tag: the currency's icon and the amount.
    Engine::UI::Image* priceIcon = nullptr;
    Engine::UI::Text* priceText = nullptr;
    // Called after every answer of a level-up (tests, the card's own refresh).
    std::function<void(bool levelledUp)> onFinished;

    ~LevelUpDemonButton() override;

    void InjectLevelUp(Economy::PlayerWallet* wallet, InGameData::GameDataManager* data,
                       InGameData::IUIMessageManager* messages);
    void InjectDependencies(Engine::InjectionContext& context) override;

    void SetUpButton(Gameplay::DemonCard* card);
    Gameplay::DemonCard* TargetDemon() const { return targetDemon; }
    int RequiredCards() const;
    int CurrencyCost() const;
    int Currency() const;
    void Refresh();

protected:
    void OnDestroy() override;
    void OnSubmit() override;

private:
    void OnInventoryUpdated() { Refresh(); }

    Economy::PlayerWallet* playerWallet = nullptr;
    InGameData::GameDataManager* dataManager = nullptr;
    InGameData::IUIMessageManager* messageManager = nullptr;
    Gameplay::DemonCard* targetDemon = nullptr;
    int shownCost = -1;
};

}  // namespace UI
