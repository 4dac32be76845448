// TrophyRoadCard: one level of the trophy road — the level, a bar of the experience from the
// level below to this one, the reward button, and the marker of where the player stands on the
// card of the next level. A press on the reward claims the milestone; below its level the
// claim is refused with an error log (the button is not pressable then anyway).
//
// Component of the card's object; main thread only. Collaborators (injected): the data
// manager, the player manager, the trophy road manager and the economy manager. The panel
// calls InitializeTRCard once the road is ready and UpdateParameters every frame the clock runs.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/InjectionContext.h"

namespace Engine::UI {
class Image;
class Text;
}  // namespace Engine::UI
namespace Economy {
class EconomyManager;
struct PurchaseResults;
}  // namespace Economy
namespace Gameplay {
class PlayerManager;
class TrophyRoadManager;
}  // namespace Gameplay
namespace InGameData {
class GameDataManager;
}

namespace UI {

class TrophyRoadRewardButton;

class TrophyRoadCard final : public Engine::Component {
public:
    static constexpr const char* BlockedLog = "Milestone Should be blocked";

    Engine::UI::Image* progressBarFill = nullptr;
    Engine::UI::Text* levelText = nullptr;
    TrophyRoadRewardButton* rewardButton = nullptr;
    Engine::GameObject* positionIndicator = nullptr;
    float barWidth = 0;

    ~TrophyRoadCard() override;
    void Inject(InGameData::GameDataManager* dataManager, Gameplay::PlayerManager* playerManager,
                Gameplay::TrophyRoadManager* trophyRoadManager, Economy::EconomyManager* economyManager);
    void InjectDependencies(Engine::InjectionContext& context) override;

    void InitializeTRCard(int level);
    void UpdateParameters();
    void ClaimReward();

    int MilestoneLevel() const { return milestoneLevel; }
    int XpLowerBound() const { return xpLowerBound; }
    int XpUpperBound() const { return xpUpperBound; }
    // The bar's fill for `xp` between the bounds.
    static float Fill(int xp, int lower, int upper);

protected:
    void OnDestroy() override;

private:
    void HandleItemPurchased(const Economy::PurchaseResults& results);
    void Unsubscribe();

    InGameData::GameDataManager* dataManager = nullptr;
    Gameplay::PlayerManager* playerManager = nullptr;
    Gameplay::TrophyRoadManager* trophyRoadManager = nullptr;
    Engine::Ref<Economy::EconomyManager> economyManager;
    Engine::Ref<TrophyRoadRewardButton> subscribedButton;
    int xpLowerBound = 0;
    int xpUpperBound = 0;
    int milestoneLevel = 1;
    bool claimSent = false;
};

}  // namespace UI
