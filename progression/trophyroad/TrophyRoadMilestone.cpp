/*
 * Holds one milestone's level and reward id and asks the wallet anew at each claimed check, so
 * nothing is cached and a null wallet reads as unclaimed.
 */
#include "progression/trophyroad/TrophyRoadMilestone.h"

#include <utility>

#include "economy/wallet/PlayerWallet.h"

namespace Gameplay {

TrophyRoadMilestone::TrophyRoadMilestone(std::string id, int level, std::string rewardId,
                                         const Economy::PlayerWallet* playerWallet)
    : playerWallet(playerWallet), milestoneId(std::move(id)), mileStoneLevel(level), rewardId(std::move(rewardId)) {}

bool TrophyRoadMilestone::Claimed() const {
    return playerWallet != nullptr && playerWallet->PlayerHasItem(rewardId);
}

}  // namespace Gameplay
