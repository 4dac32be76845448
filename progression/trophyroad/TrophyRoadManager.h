// TrophyRoadManager: the trophy road — one reward per player level. The milestones are the store
// group "TrophyRoad"'s items "trophyroad_1", "trophyroad_2", … up to the first missing number;
// milestone k can be claimed from level k on, once: claiming buys its item in "TR", and it
// counts as claimed when the item is in the inventory.
//
// A main-scene component; main thread. Collaborators (injected): the economy manager, the player
// manager and the wallet; all must outlive it. Injection subscribes to the economy manager's
// OnStoreLoaded; the first one (once the inventory has loaded) builds the road for the run and
// raises OnTrophyRoadReady. Registered in the scene container under its own type.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "progression/trophyroad/TrophyRoadMilestone.h"

namespace Economy {
class EconomyManager;
class PlayerWallet;
}  // namespace Economy

namespace Gameplay {

class PlayerManager;

class TrophyRoadManager : public Engine::Component {
public:
    static constexpr const char* MilestonePrefix = "trMilestone_";
    static constexpr const char* AlreadyClaimedLog = "ATTEMPTED to claim a claimed or unavailable reward";
    static constexpr const char* ClaimingLog = "Claiming Milestone ";
    static constexpr const char* ClaimedLog = "A Milestone has been claimed: ";
    static constexpr const char* ClaimErrorLog = "Error while claiming milestone: ";

    TrophyRoadManager() = default;
    ~TrophyRoadManager() override;

    void Inject(Economy::EconomyManager* economyManager, PlayerManager* playerManager,
                Economy::PlayerWallet* playerWallet);
    void InjectDependencies(Engine::InjectionContext& context) override;

    // Index = level − 1; empty until set up.
    const std::vector<TrophyRoadMilestone>& Milestones() const { return milestones; }
    bool IsSetUp() const { return setUp; }

    // Not claimed (nor being claimed) and the player has reached its level.
    bool CanClaimMilestone(const TrophyRoadMilestone& milestone) const;
    bool CanClaimMilestone(int milestoneLevel) const;
    // False before set-up.
    bool HasMilestoneToClaim() const;
    // Buys the milestone's reward; refused (logged) when it cannot be claimed.
    void ClaimMilestone(const TrophyRoadMilestone& milestone);
    void ClaimMilestone(int milestoneLevel);

    ::Utility::Event<> OnTrophyRoadReady;

protected:
    void OnDestroy() override;

private:
    void HandleStoreLoaded();
    Engine::Routine SetUpWhenInventoryLoaded();
    void SetUpMilestones();
    void Unsubscribe();

    Economy::EconomyManager* economyManager = nullptr;
    PlayerManager* playerManager = nullptr;
    Economy::PlayerWallet* playerWallet = nullptr;
    std::vector<TrophyRoadMilestone> milestones;
    // Levels bought in this run (or being bought): the inventory that shows them may still be on
    // its way, and a second purchase would pay the reward twice.
    std::set<int> requested;
    bool setUp = false;
    // Cleared when the component goes, so answers that arrive later touch nothing.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Gameplay
