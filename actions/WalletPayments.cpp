#include "actions/WalletPayments.h"

#include <algorithm>
#include <cstdint>

#include "gameplay/demons/Demon.h"
#include "gameplay/demons/DemonCard.h"

namespace Actions {

namespace {
// The wallet's currency calls take whole amounts of the backend's 32-bit balances.
int Amount(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, 0, INT32_MAX));
}
}  // namespace

void WalletPayments::AddGold(int64_t gold, Success onSuccess, Failure onError) {
    wallet.AddCurrency(Economy::CurrencyType::gold, Amount(gold), std::move(onSuccess), std::move(onError));
}

void WalletPayments::SpendRubiesForGold(int64_t rubies, int64_t gold, Success onSuccess, Failure onError) {
    wallet.AddGOCurrencyAndSpendRUCurrency(Amount(rubies), Amount(gold), std::move(onSuccess), std::move(onError));
}

void WalletPayments::SpendMana(int64_t mana, Success onSuccess, Failure onError) {
    wallet.SpendCurrency(Economy::CurrencyType::mana, Amount(mana), std::move(onSuccess), std::move(onError));
}

void WalletPayments::LevelUpDemon(Gameplay::Detail::Demon& demon, Success onSuccess, Failure onError) {
    auto* card = dataManager.DemonCardsData().GetCard(demon);
    if (card == nullptr || !wallet.CanDemonLevelUp(demon.DemonId(), demon.Level())) {
        if (onError) onError(NotEnoughCards);
        return;
    }
    wallet.LevelUpDemon(*card, std::move(onSuccess), std::move(onError));
}

void WalletPayments::BuyRewardItem(const std::string& itemId, const std::string& currency, Success onSuccess,
                                   Failure onError) {
    economy.PurchaseItem(
        itemId, currency,
        [onSuccess = std::move(onSuccess)](const InGameData::PurchaseItemResult&) {
            if (onSuccess) onSuccess();
        },
        [onError = std::move(onError)](const InGameData::BackendError& error) {
            if (onError) onError(error.ErrorMessage);
        });
}

}  // namespace Actions
