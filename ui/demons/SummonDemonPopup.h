// SummonDemonPopup: one demon on the selection screen — its figure, level and card progress, the
// "summoned" and "banned" badges, and, when focused, its actions: summon, and info or level-up
// (both open the demon card, where the level-up itself is done). A tap on the popup asks to be
// focused (OnPopUpSelected); an action raises OnActionSubmitted. A summon of a banned or summoned
// demon is refused with its reason in the error popup: a popup that does not qualify still takes
// the tap that focuses it, so the player can read why (its badge says it, the summon refuses).
//
// Main thread; the data manager, wallet and popups are injected (absent: nothing is level-up
// ready, refusals are only logged).
#pragma once

#include "engine/core/Event.h"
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

class DemonProgressBar;
class UtilityButton;

enum class UIDemonActions { summon = 0, info = 1, speedUp = 2, levelUp = 3 };

class SummonDemonPopup final : public UIButtonBase {
public:
    static constexpr const char* BannedText = "This Demon is <color=red>BANNED</color> in this Gate";
    static constexpr const char* SummonedText = "This Demon is already <color=#FF00FF>SUMMONED</color>";

    Utility::Event<SummonDemonPopup*> OnPopUpSelected;
    Utility::Event<UIDemonActions, SummonDemonPopup*> OnActionSubmitted;

    Engine::GameObject* buttonsPanel = nullptr;
    UtilityButton* summonButton = nullptr;
    UtilityButton* levelUpButton = nullptr;
    UtilityButton* infoButton = nullptr;
    Engine::UI::Image* demonImage = nullptr;
    Engine::UI::Image* rarityFrame = nullptr;
    DemonProgressBar* progressBar = nullptr;
    Engine::GameObject* priceTag = nullptr;
    Engine::UI::Image* priceIcon = nullptr;
    Engine::UI::Text* priceText = nullptr;
    Engine::UI::Text* levelText = nullptr;
    Engine::GameObject* summonedBagde = nullptr;
    Engine::GameObject* bannedBadge = nullptr;

    void InjectPopup(InGameData::GameDataManager* data, Economy::PlayerWallet* wallet,
                     InGameData::IUIMessageManager* messages);
    void InjectDependencies(Engine::InjectionContext& context) override;

    void InitializePopup(Gameplay::DemonCard* card);
    void SetFocused(bool focused);
    bool Focused() const { return focused; }
    void UpdatePanels();

    Gameplay::DemonCard* TargetDemon() const { return targetDemon; }
    bool ValidDemon = false;
    bool SummonedDemon = false;
    bool BannedDemon = false;
    bool LevelUpReady() const;
    bool Qualifies() const { return ValidDemon && !BannedDemon && !SummonedDemon; }
    int OwnedCards() const;

    void OnSummonPressed();
    void OnInfoPressed();

protected:
    void Start() override;
    void OnEnable() override;
    void OnSubmit() override;

private:
    InGameData::GameDataManager* dataManager = nullptr;
    Economy::PlayerWallet* playerWallet = nullptr;
    InGameData::IUIMessageManager* messageManager = nullptr;
    Gameplay::DemonCard* targetDemon = nullptr;
    bool focused = false;
};

}  // namespace UI
