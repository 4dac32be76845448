// TallyWallet: a wallet that accepts every payment at once and adds the amounts up — gold
// collected, rubies and mana spent, level-up cards and currency, reward items bought. The
// simulator keeps no wallet (prices are reported, never checked); a game scene without the
// backend wallet plays the same way.
//
// Main thread; callbacks run inside the call. The level-up costs are read from the data
// manager's level table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "actions/IActionWallet.h"
#include "data/records/DemonLevelData.h"

namespace Actions {

struct WalletTally {
    int64_t GoldCollected = 0;
    int64_t RubiesSpent = 0;
    int64_t ManaSpent = 0;
    int64_t LevelUpCards = 0;
    int64_t LevelUpCurrency = 0;
    std::vector<std::string> RewardItems;
};

class TallyWallet final : public IActionWallet {
public:
    // `levelCosts` outlives the wallet (the data manager's level table); nullptr: no costs.
    explicit TallyWallet(const InGameData::DemonLevelData* levelCosts = nullptr) : levelCosts(levelCosts) {}
    void SetLevelCosts(const InGameData::DemonLevelData* costs) { levelCosts = costs; }

    int64_t Rubies() const override { return INT64_MAX; }
    int64_t Mana() const override { return INT64_MAX; }
    void AddGold(int64_t gold, Success onSuccess, Failure onError) override;
    void SpendRubiesForGold(int64_t rubies, int64_t gold, Success onSuccess, Failure onError) override;
    void SpendMana(int64_t mana, Success onSuccess, Failure onError) override;
    void LevelUpDemon(Gameplay::Detail::Demon& demon, Success onSuccess, Failure onError) override;
    void BuyRewardItem(const std::string& itemId, const std::string& currency, Success onSuccess,
                       Success onGrantedBefore,
                       Failure onError) override;

    const WalletTally& Tally() const { return tally; }

private:
    const InGameData::DemonLevelData* levelCosts;
    WalletTally tally;
};

}  // namespace Actions
