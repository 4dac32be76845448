// DemonButton: one demon of the collection — its figure in its rarity frame (its silhouette while
// the player owns none of its cards, the inventory is not loaded or no card is set), its level
// and its card progress. A press raises OnDemonButtonPressed with its card. Follows the wallet's inventory
// updates. Main thread; the wallet is injected (absent: always the silhouette).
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
namespace Gameplay {
struct DemonCard;
}

namespace UI {

class DemonProgressBar;

class DemonButton final : public UIButtonBase {
public:
    Utility::Event<Gameplay::DemonCard*> OnDemonButtonPressed;

    Engine::UI::Image* demonImage = nullptr;
    Engine::UI::Image* rarityFrame = nullptr;
    Engine::UI::Text* levelText = nullptr;
    DemonProgressBar* progressBar = nullptr;

    ~DemonButton() override;

    void InjectWallet(Economy::PlayerWallet* wallet);
    void InjectDependencies(Engine::InjectionContext& context) override;

    // The second argument is kept for the callers that pass it; it changes nothing.
    void InitializeButton(Gameplay::DemonCard* card, bool unavailable);
    Gameplay::DemonCard* TargetDemonCard() const { return targetDemonCard; }
    bool Interactable() const { return IsInteractable(); }
    bool ShowsLocked() const { return showsLocked; }
    void UpdateLock();

protected:
    void Update() override;
    void OnDestroy() override;
    void OnSubmit() override;

private:
    Economy::PlayerWallet* playerWallet = nullptr;
    Gameplay::DemonCard* targetDemonCard = nullptr;
    bool initialized = false;
    bool showsLocked = true;
    int shownLevel = -1;
};

}  // namespace UI
