// TrophyRoadRewardButton: the claim control of one trophy-road milestone. It shows the reward's
// contents (one icon per unit: demon cards and packs, resources, chests), can be pressed only
// while the milestone can be claimed (the action icon says so), shows the claimed mark once
// the reward is in the inventory, and names the next reward on the milestone just above the
// player's level. A press raises OnButtonSubmited; the card does the claim.
//
// A UIButtonBase; main thread only. Collaborators (injected): the data manager, the economy
// manager, the trophy road manager and the player manager. The builder makes rewardIcons (the
// icon slots, hidden until used) and the other widget pointers.
#pragma once

#include <vector>

#include "economy/store/StoreItemObject.h"
#include "engine/core/Event.h"
#include "ui/screens/UIButtonBase.h"

namespace Engine::UI {
class Image;
class Text;
}  // namespace Engine::UI
namespace Economy {
class EconomyManager;
}
namespace Gameplay {
class PlayerManager;
class TrophyRoadManager;
class TrophyRoadMilestone;
}  // namespace Gameplay
namespace InGameData {
class GameDataManager;
}

namespace UI {

class TrophyRoadRewardButton final : public UIButtonBase {
public:
    static constexpr const char* NextRewardKey = "word_nextReward";
    static constexpr const char* EmptyKey = "empty";
    static constexpr const char* UnhandledLog = "Reward Contents unhandled by TrophyRoadRewardButton: ";

    Utility::Event<> OnButtonSubmited;
    Engine::UI::Text* rewardClaimText = nullptr;
    Engine::UI::Image* claimedIcon = nullptr;
    Engine::UI::Image* actionIcon = nullptr;
    std::vector<Engine::UI::Image*> rewardIcons;

    void Inject(InGameData::GameDataManager* dataManager, Economy::EconomyManager* economyManager,
                Gameplay::TrophyRoadManager* trophyRoadManager, Gameplay::PlayerManager* playerManager,
                Audio::IAudioManager* audio);
    void InjectDependencies(Engine::InjectionContext& context) override;

    void SetUpButton(const Gameplay::TrophyRoadMilestone& milestone);
    void UpdateButtonDisplay();
    // Shows `item` in the next free icon slot (the slots are few: more units than slots show
    // as many as fit).
    void AddReward(const Economy::StoreItemObject& item);

    int MilestoneLevel() const { return milestoneLevel; }
    int ShownIcons() const { return shownIcons; }

protected:
    void OnSubmit() override;

private:
    InGameData::GameDataManager* dataManager = nullptr;
    Economy::EconomyManager* economyManager = nullptr;
    Gameplay::TrophyRoadManager* trophyRoadManager = nullptr;
    Gameplay::PlayerManager* playerManager = nullptr;
    Economy::StoreItemObject rewardBundle;
    int milestoneLevel = 0;
    int shownIcons = 0;
    const char* shownKey = nullptr;
};

}  // namespace UI
