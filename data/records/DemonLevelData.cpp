/*
 * Selects the cost or reward array for a rarity; the three getters share one switch and return
 * copies, so changing a result leaves the record untouched.
 */
#include "data/records/DemonLevelData.h"

namespace InGameData {
namespace {

const std::vector<int>& ByRarity(int rarity, const std::vector<int>& common, const std::vector<int>& rare,
                                 const std::vector<int>& epic, const std::vector<int>& legendary) {
    // Static because a reference to it is returned; an ordinary local would be destroyed on
    // return.
    static const std::vector<int> zeros(13, 0);
    switch (rarity) {
        case 0: return common;
        case 1: return rare;
        case 2: return epic;
        case 3: return legendary;
        default: return zeros;
    }
}

}  // namespace

std::vector<int> DemonLevelData::GetDemonCardCosts(int rarity) const {
    return ByRarity(rarity, cardCostCommon, cardCostRare, cardCostEpic, cardCostLegendary);
}

std::vector<int> DemonLevelData::GetCurrencyCosts(int rarity) const {
    return ByRarity(rarity, currencyCostCommon, currencyCostRare, currencyCostEpic, currencyCostLegendary);
}

// The default XP arrays hold 12 elements but the fallback 13, so bound a level by the returned
// size.
std::vector<int> DemonLevelData::GetXPRewards(int rarity) const {
    return ByRarity(rarity, xpRewardCommon, xpRewardRare, xpRewardEpic, xpRewardLegendary);
}

}  // namespace InGameData
