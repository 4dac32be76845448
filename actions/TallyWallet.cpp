/*
 * Adds each payment to a running tally and reports success before the call returns. The failure
 * callbacks are left unnamed because nothing here refuses.
 */
#include "actions/TallyWallet.h"

#include "gameplay/demons/Demon.h"

namespace Actions {

void TallyWallet::AddGold(int64_t gold, Success onSuccess, Failure) {
    tally.GoldCollected += gold;
    if (onSuccess) onSuccess();
}

void TallyWallet::SpendRubiesForGold(int64_t rubies, int64_t gold, Success onSuccess, Failure) {
    tally.RubiesSpent += rubies;
    tally.GoldCollected += gold;
    if (onSuccess) onSuccess();
}

void TallyWallet::SpendMana(int64_t mana, Success onSuccess, Failure) {
    tally.ManaSpent += mana;
    if (onSuccess) onSuccess();
}

// Costs are looked up by the level the demon has before the raise, so LevelUp must come last: from
// level 3, entry 3 of each list is added. A level beyond a list adds nothing, and the demon still
// levels up.
void TallyWallet::LevelUpDemon(Gameplay::Detail::Demon& demon, Success onSuccess, Failure) {
    if (levelCosts != nullptr) {
        const int rarity = static_cast<int>(demon.Rarity());
        const auto level = static_cast<size_t>(demon.Level());
        const auto cards = levelCosts->GetDemonCardCosts(rarity);
        const auto currency = levelCosts->GetCurrencyCosts(rarity);
        if (level < cards.size()) tally.LevelUpCards += cards[level];
        if (level < currency.size()) tally.LevelUpCurrency += currency[level];
    }
    demon.LevelUp();
    if (onSuccess) onSuccess();
}

void TallyWallet::BuyRewardItem(const std::string& itemId, const std::string&, Success onSuccess, Success, Failure) {
    tally.RewardItems.push_back(itemId);
    if (onSuccess) onSuccess();
}

}  // namespace Actions
