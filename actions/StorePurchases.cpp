/*
 * Sells one store entry at a time. Buy turns away what it can judge locally, marks the object
 * busy, then hands the item to the economy manager along one of two routes, real money or backend
 * currency. Both routes answer through callbacks that end in Finish, which frees the object for
 * the next purchase and reports to the caller. A failed answer also starts a wallet reload before
 * it is reported.
 */
#include "actions/StorePurchases.h"

#include "economy/store/StoreUtility.h"

namespace Actions {

StorePurchases::StorePurchases(Economy::EconomyManager& economy, Economy::PlayerWallet& wallet,
                               InGameData::IUIMessageManager* messages)
    : economy(economy), wallet(wallet), messages(messages), alive(std::make_shared<bool>(true)) {}

// Each pending callback holds its own copy of this flag, so it can still read it once the object
// is gone and then leaves the members alone.
StorePurchases::~StorePurchases() {
    *alive = false;
}

// A balance equal to the cost is enough: 100 gold pays for 100, while 99 gives the key.
const char* StorePurchases::Shortfall(const Economy::PlayerWallet& wallet, Economy::CurrencyType currency, int cost) {
    switch (currency) {
        case Economy::CurrencyType::gold:
            return wallet.Gold() < cost ? NotEnoughGoldKey : nullptr;
        case Economy::CurrencyType::ruby:
            return wallet.Ruby() < cost ? NotEnoughRubiesKey : nullptr;
        case Economy::CurrencyType::mana:
            return wallet.Mana() < cost ? NotEnoughManaKey : nullptr;
        // Null here does not mean the currency can pay, so Buy checks separately which currencies
        // are accepted.
        default:
            return nullptr;
    }
}

void StorePurchases::Buy(const Economy::StoreItemObject& item, ActionDone done) {
    if (busy) return done(ActionRefusal{PurchaseUnderWay});
    if (economy.Store() == nullptr) return done(ActionRefusal{StoreNotLoaded});
    const bool realMoney = item.ItemCostCurrency == Economy::CurrencyType::realMoney;
    if (!realMoney) {
        if (const char* key = Shortfall(wallet, item.ItemCostCurrency, item.Cost)) {
            if (messages != nullptr) messages->DisplayErrorMessage(key, true);
            return done(ActionRefusal{key, true});
        }
        // Only the backend's currencies can buy: souls and experience are the game's own.
        if (item.ItemCostCurrency != Economy::CurrencyType::gold &&
            item.ItemCostCurrency != Economy::CurrencyType::ruby &&
            item.ItemCostCurrency != Economy::CurrencyType::mana) {
            if (messages != nullptr) messages->DisplayErrorMessage(NotSoldKey, true);
            return done(ActionRefusal{NotSoldKey, true});
        }
    }
    // Set before the request goes out: if an answer came inside the call, setting it afterwards
    // would undo Finish and block all later purchases.
    busy = true;
    std::shared_ptr<bool> guard = alive;
    if (realMoney) {
        economy.PurchaseRealMoneyItem(
            item.ItemId,
            [this, guard, done](const std::string&) {
                if (*guard) Finish(done, std::nullopt);
            },
            [this, guard, done](const std::string& error) {
                if (!*guard) return;
                // The receipt, if any, is the economy manager's to send again; what the
                // player owns now is what the backend says.
                wallet.LoadInventory();
                Finish(done, ActionRefusal{error});
            });
        return;
    }
    // Only the item and the currency's id are sent; the cost was used just for the local balance
    // check.
    economy.PurchaseItem(
        item.ItemId, Economy::StoreUtility::CurrencyTypeToId(item.ItemCostCurrency),
        [this, guard, done](const InGameData::PurchaseItemResult&) {
            if (*guard) Finish(done, std::nullopt);
        },
        [this, guard, done](const InGameData::BackendError& error) {
            if (!*guard) return;
            // A lost answer may hide a purchase the backend made: the reload shows it.
            wallet.LoadInventory();
            Finish(done, ActionRefusal{error.ErrorMessage});
        });
}

void StorePurchases::Finish(const ActionDone& done, const std::optional<ActionRefusal>& refusal) {
    // Cleared before the callback runs, so the caller may start another purchase from inside it.
    busy = false;
    if (done) done(refusal);
}

}  // namespace Actions
