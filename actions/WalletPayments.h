// WalletPayments: the player actions' wallet on the game's own — gold, rubies and mana through
// the player wallet's currency calls, level-ups through the wallet (the card check first), and
// reward items bought through the economy manager.
//
// Main thread. The wallet, the economy manager and the data manager outlive this object. A
// level-up without the cards for it is refused here ("Not enough demon cards"): the wallet
// itself answers such a request with no callback at all.
#pragma once

#include "actions/IActionWallet.h"
#include "data/pipeline/GameDataManager.h"
#include "economy/store/EconomyManager.h"
#include "economy/wallet/PlayerWallet.h"

namespace Actions {

class WalletPayments final : public IActionWallet {
public:
    static constexpr const char* NotEnoughCards = "Not enough demon cards";

    WalletPayments(Economy::PlayerWallet& wallet, Economy::EconomyManager& economy,
                   InGameData::GameDataManager& dataManager)
        : wallet(wallet), economy(economy), dataManager(dataManager) {}

    int64_t Rubies() const override { return wallet.Ruby(); }
    void AddGold(int64_t gold, Success onSuccess, Failure onError) override;
    void SpendRubiesForGold(int64_t rubies, int64_t gold, Success onSuccess, Failure onError) override;
    void SpendMana(int64_t mana, Success onSuccess, Failure onError) override;
    void LevelUpDemon(Gameplay::Detail::Demon& demon, Success onSuccess, Failure onError) override;
    void BuyRewardItem(const std::string& itemId, const std::string& currency, Success onSuccess,
                       Failure onError) override;

private:
    Economy::PlayerWallet& wallet;
    Economy::EconomyManager& economy;
    InGameData::GameDataManager& dataManager;
};

}  // namespace Actions
