// TrophyRoadMilestone: one step of the trophy road — the reward of one player level, claimed once
// its reward item is in the player's inventory.
//
// Plain object made by TrophyRoadManager; main thread. The wallet must outlive it.
#pragma once

#include <string>

namespace Economy {
class PlayerWallet;
}

namespace Gameplay {

class TrophyRoadMilestone {
public:
    TrophyRoadMilestone(std::string id, int level, std::string rewardId, const Economy::PlayerWallet* playerWallet);

    const std::string& MilestoneId() const { return milestoneId; }
    int MileStoneLevel() const { return mileStoneLevel; }
    const std::string& RewardId() const { return rewardId; }
    // The reward item is in the last loaded inventory.
    bool Claimed() const;

private:
    const Economy::PlayerWallet* playerWallet;
    std::string milestoneId;
    int mileStoneLevel;
    std::string rewardId;
};

}  // namespace Gameplay
