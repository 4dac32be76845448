// StorePurchases: buying a store entry as the store screen's price tags do — a virtual-currency
// entry through the backend purchase at its price, a real-money entry through the platform store
// (whose receipt the backend validates) — one purchase at a time.
//
// What the player can see at once is refused before anything is sent: no store loaded, a
// balance below the price (the key of the currency's "not enough" text, shown in the error
// popup), another purchase still on its way (a second tap on a price tag while the first
// waits for its answer). The backend's refusals, a lost answer and a cancel of the platform
// store are shown by the economy manager's error popup; then the wallet reloads, so the
// balances and the cards shown are the backend's, whatever happened to the request. A purchase
// is sent once and never again by this class: a lost answer is settled by that reload (and,
// for real money, by the economy manager sending the unfinished receipt again), never by a
// second purchase.
//
// Main thread. The economy manager and the wallet outlive the object; answers that arrive
// after it is destroyed are dropped.
#pragma once

#include <memory>

#include "actions/PlayerActions.h"
#include "economy/store/EconomyManager.h"
#include "economy/store/StoreItemObject.h"
#include "economy/wallet/PlayerWallet.h"

namespace Actions {

class StorePurchases {
public:
    static constexpr const char* PurchaseUnderWay = "A purchase is under way";
    static constexpr const char* StoreNotLoaded = "The store is not loaded";
    static constexpr const char* NotEnoughGoldKey = "store_notEnoughGold";
    static constexpr const char* NotEnoughRubiesKey = "store_notEnoughRubies";
    static constexpr const char* NotEnoughManaKey = "goh_noMana";
    static constexpr const char* NotSoldKey = "store_notSold";

    // `messages` may be null (no popups).
    StorePurchases(Economy::EconomyManager& economy, Economy::PlayerWallet& wallet,
                   InGameData::IUIMessageManager* messages);
    ~StorePurchases();
    StorePurchases(const StorePurchases&) = delete;
    StorePurchases& operator=(const StorePurchases&) = delete;

    // Buys `item` at its own price. `done` gets nothing once the backend granted it, or the
    // refusal (a key when IsKey).
    void Buy(const Economy::StoreItemObject& item, ActionDone done);
    bool Busy() const { return busy; }

    // The key of the "not enough" text when the wallet cannot pay `cost` in `currency`; null
    // when it can (or the currency is not one the wallet holds).
    static const char* Shortfall(const Economy::PlayerWallet& wallet, Economy::CurrencyType currency, int cost);

private:
    void Finish(const ActionDone& done, const std::optional<ActionRefusal>& refusal);

    Economy::EconomyManager& economy;
    Economy::PlayerWallet& wallet;
    InGameData::IUIMessageManager* messages;
    bool busy = false;
    std::shared_ptr<bool> alive;
};

}  // namespace Actions
