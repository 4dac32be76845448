// WalletPayments: the player actions' wallet on the game's own — gold, rubies and mana through
// the player wallet's currency calls, level-ups as the level table prices them (the cards and
// the balance checked, the level raised, then the price spent), and reward items bought through
// the economy manager (which then shows no popup: the player actions show the one popup).
//
// Main thread. The wallet, the economy manager and the data manager outlive this object. A
// level-up without the cards for it is refused here ("Not enough demon cards"), as is one the
// balance cannot pay (the wallet's own texts), before the level changes.
#pragma once

#include "actions/IActionWallet.h"
#include "data/pipeline/GameDataManager.h"
#include "economy/store/EconomyManager.h"
#include "economy/wallet/PlayerWallet.h"

namespace Actions {

class WalletPayments final : public IActionWallet {
public:
    static constexpr const char* NotEnoughCards = "Not enough demon cards";
    // The backend's answer to a reward it will not sell again (a gate's reward granted before).
    static constexpr int LimitedEditionItemUnavailableCode = 1267;

    WalletPayments(Economy::PlayerWallet& wallet, Economy::EconomyManager& economy,
                   InGameData::GameDataManager& dataManager)
        : wallet(wallet), economy(economy), dataManager(dataManager) {}

    int64_t Rubies() const override { return wallet.Ruby(); }
    int64_t Mana() const override { return wallet.Mana(); }
    void AddGold(int64_t gold, Success onSuccess, Failure onError) override;
    void SpendRubiesForGold(int64_t rubies, int64_t gold, Success onSuccess, Failure onError) override;
    void SpendMana(int64_t mana, Success onSuccess, Failure onError) override;
    void LevelUpDemon(Gameplay::Detail::Demon& demon, Success onSuccess, Failure onError) override;
    void BuyRewardItem(const std::string& itemId, const std::string& currency, Success onSuccess,
                       Success onGrantedBefore, Failure onError) override;

private:
    // The wallet's text when its balance of `currency` is below `price`; null when it pays.
    const char* Shortfall(Economy::CurrencyType currency, int price) const;

    Economy::PlayerWallet& wallet;
    Economy::EconomyManager& economy;
    InGameData::GameDataManager& dataManager;
};

}  // namespace Actions
