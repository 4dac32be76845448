/*
 * Carries the player actions' payments to the player wallet and the economy manager, passing the
 * caller's callbacks along. Plain currency payments only have their amounts narrowed. A level-up
 * is first checked against the cards, the level table and the balance, because the demon changes
 * before the price is sent. A reward purchase sorts the backend's errors into "granted before" and
 * real failures.
 */
#include "actions/WalletPayments.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "gameplay/demons/Demon.h"
#include "gameplay/demons/DemonCard.h"

namespace Actions {

namespace {
// The wallet's currency calls take whole amounts of the backend's 32-bit balances.
int Amount(int64_t value) {
    // Clamping keeps the narrowing cast from wrapping: -5 becomes 0, and 3,000,000,000 becomes
    // 2,147,483,647.
    return static_cast<int>(std::clamp<int64_t>(value, 0, INT32_MAX));
}
}  // namespace

void WalletPayments::AddGold(int64_t gold, Success onSuccess, Failure onError) {
    wallet.AddCurrency(Economy::CurrencyType::gold, Amount(gold), std::move(onSuccess), std::move(onError));
}

void WalletPayments::SpendRubiesForGold(int64_t rubies, int64_t gold, Success onSuccess, Failure onError) {
    // Both sides go in one wallet call, so this class never has to handle rubies spent without the
    // gold added.
    wallet.AddGOCurrencyAndSpendRUCurrency(Amount(rubies), Amount(gold), std::move(onSuccess), std::move(onError));
}

void WalletPayments::SpendMana(int64_t mana, Success onSuccess, Failure onError) {
    wallet.SpendCurrency(Economy::CurrencyType::mana, Amount(mana), std::move(onSuccess), std::move(onError));
}

// Every refusal returns before LevelUp, so a demon refused here keeps its level.
void WalletPayments::LevelUpDemon(Gameplay::Detail::Demon& demon, Success onSuccess, Failure onError) {
    auto* card = dataManager.DemonCardsData().GetCard(demon);
    if (card == nullptr || !wallet.CanDemonLevelUp(demon.DemonId(), demon.Level())) {
        if (onError) onError(NotEnoughCards);
        return;
    }
    const InGameData::DemonLevelData& table = dataManager.DemonLevelUpData();
    const std::vector<int> costs = table.GetCurrencyCosts(static_cast<int>(demon.Rarity()));
    const auto level = static_cast<size_t>(demon.Level());
    // The current level is the index, so this must be read before the raise. A level past the end
    // of the list costs 0 and still goes through the currency check below.
    const int price = level < costs.size() ? costs[level] : 0;
    const auto currency = static_cast<Economy::CurrencyType>(table.currencyType);
    if (const char* shortOf = Shortfall(currency, price)) {
        if (onError) onError(shortOf);
        return;
    }
    // The level first (the event hub sends its save), then the price: the backend takes requests
    // in order, so an end in between loses the payment instead of asking it again.
    demon.LevelUp();
    wallet.SpendCurrency(currency, price, std::move(onSuccess), std::move(onError));
}

// The comparison is strict, so a balance of 50 pays a price of 50.
const char* WalletPayments::Shortfall(Economy::CurrencyType currency, int price) const {
    switch (currency) {
        case Economy::CurrencyType::souls: return wallet.Souls() < price ? Economy::PlayerWallet::NotEnoughSouls : nullptr;
        case Economy::CurrencyType::mana: return wallet.Mana() < price ? Economy::PlayerWallet::NotEnoughMana : nullptr;
        case Economy::CurrencyType::gold: return wallet.Gold() < price ? Economy::PlayerWallet::NotEnoughGold : nullptr;
        case Economy::CurrencyType::ruby: return wallet.Ruby() < price ? Economy::PlayerWallet::NotEnoughRubies : nullptr;
        // A currency outside these four is refused even at price 0, which stops the level-up
        // before the demon changes.
        default: return Economy::PlayerWallet::UnspendableCurrency;
    }
}

void WalletPayments::BuyRewardItem(const std::string& itemId, const std::string& currency, Success onSuccess,
                                   Success onGrantedBefore, Failure onError) {
    economy.PurchaseItem(
        itemId, currency,
        [onSuccess = std::move(onSuccess)](const InGameData::PurchaseItemResult&) {
            if (onSuccess) onSuccess();
        },
        [onGrantedBefore = std::move(onGrantedBefore), onError = std::move(onError)](const InGameData::BackendError& error) {
            // Either the numeric code or the error name is enough to recognise the case.
            const bool grantedBefore =
                error.Error == LimitedEditionItemUnavailableCode || error.ErrorName == "LimitedEditionItemUnavailable";
            // Without a granted-before callback the answer falls through and is reported as an
            // ordinary error.
            if (grantedBefore && onGrantedBefore) return onGrantedBefore();
            if (onError) onError(error.ErrorMessage);
        },
        Economy::EconomyManager::PurchaseErrors::Silent);
}

}  // namespace Actions
