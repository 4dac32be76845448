// StorePopups: the store's two popups as the other screens reach them — the product popup
// (confirm buying an item at its price) and the payment popup (confirm paying one currency for
// another, e.g. rubies for gold). Both call `handler` once, only when the player presses the
// price tag; closing them calls nothing.
//
// Main thread. A component of the UI scene (on the store popups' root); Instance() is the last
// one that woke, null without screens.
#pragma once

#include <functional>
#include <string>

#include "economy/store/CurrencyType.h"
#include "economy/store/StoreItemObject.h"
#include "engine/core/Component.h"

namespace UI::Detail {
class PaymentPopup;
class ProductPopup;
}  // namespace UI::Detail

namespace UI {

class StorePopups final : public Engine::Component {
public:
    Detail::ProductPopup* productPopup = nullptr;
    Detail::PaymentPopup* paymentPopup = nullptr;

    static StorePopups* Instance() { return instance; }

    void DisplayProductPopup(const Economy::StoreItemObject& item, std::function<void()> handler);
    void DisplayPaymentPopup(Economy::CurrencyType currencyType, const std::string& message, int price, int goldReward,
                             std::function<void()> handler);

protected:
    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }

private:
    static inline StorePopups* instance = nullptr;
};

}  // namespace UI
