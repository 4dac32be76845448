/*
 * Forwards purchase and payment requests to the assigned popups, moving the handler along.
 */
#include "ui/store/StorePopups.h"

#include "ui/store/PaymentPopup.h"
#include "ui/store/ProductPopup.h"

namespace UI {

void StorePopups::DisplayProductPopup(const Economy::StoreItemObject& item, std::function<void()> handler) {
    if (productPopup != nullptr) productPopup->InitializePopup(item, std::move(handler));
}

void StorePopups::DisplayPaymentPopup(Economy::CurrencyType currencyType, const std::string& message, int price,
                                      int goldReward, std::function<void()> handler) {
    // With no popup assigned the request is dropped and the handler is not called, as for products
    // above.
    if (paymentPopup != nullptr)
        paymentPopup->InitializePopup(currencyType, message, price, goldReward, std::move(handler));
}

}  // namespace UI
