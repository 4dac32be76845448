// DemonProgressBar: how far the player's cards of one demon are toward its next level — a fill
// with "owned / needed", the "complete" look (with the upgrade text and the level-up indicator)
// once the cards are there, and the maximum-level look at level 13 and above. A bar with
// cardsCountOnly always shows the count and never the complete look (reward screens).
//
// Refreshes every frame and on every inventory update, rewriting a text only when its value
// changed (a steady frame allocates nothing). DOFill animates the arrival of new cards. Every
// part except barFrame is optional (null: skipped). Main thread; the wallet and data manager are
// injected (absent: the bar shows zero cards).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/InjectionContext.h"
#include "engine/ui/Tween.h"

namespace Engine::UI {
class Image;
class Text;
}  // namespace Engine::UI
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

class DemonProgressBar final : public Engine::Component {
public:
    Engine::UI::Text* progressText = nullptr;
    Engine::UI::Text* upgradeText = nullptr;
    Engine::UI::Text* maxLevelText = nullptr;
    Engine::UI::Image* progressFill = nullptr;
    Engine::UI::Image* barFrame = nullptr;
    Engine::UI::Image* progressFillComplete = nullptr;
    Engine::UI::Image* background = nullptr;
    Engine::UI::Image* maxLvlBackground = nullptr;
    Engine::GameObject* levelUpIndicator = nullptr;
    Engine::GameObject* levelUpButton = nullptr;
    // The frame of each rarity (Common … Legendary); null: the frame keeps its sprite.
    const char* rarityFrames[4] = {nullptr, nullptr, nullptr, nullptr};
    bool cardsCountOnly = false;
    float progressFillMultiplier = 1;

    ~DemonProgressBar() override;

    void Inject(Economy::PlayerWallet* wallet, InGameData::GameDataManager* data);
    void InjectDependencies(Engine::InjectionContext& context) override;

    void Initialize(Gameplay::DemonCard* card);
    Gameplay::DemonCard* TargetDemon() const { return targetDemon; }
    // Shows `stepCount` new cards arriving over `seconds`: the count starts that many lower.
    void DOFill(int stepCount, float seconds);

    int OwnedCards() const;
    int RequiredCards() const;
    int LastLevelCards() const;
    // The fill shown now (0..1) and whether the next level's cards are all there.
    float Fill() const { return shownFill; }
    bool Full() const { return shownFull; }
    void Refresh();

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void OnInventoryUpdated() { Refresh(); }

    Economy::PlayerWallet* playerWallet = nullptr;
    InGameData::GameDataManager* dataManager = nullptr;
    Gameplay::DemonCard* targetDemon = nullptr;
    Engine::UI::TweenHandle progressTween;
    float shownFill = -1;
    bool shownFull = false;
    int shownCount = -1;
    int shownRequired = -1;
};

}  // namespace UI
