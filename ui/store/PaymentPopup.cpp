/*
 * Asks the player to confirm an exchange of currencies. InitializePopup opens the panel, fills it
 * and stores the caller's handler. The price tag then leads to Confirm and the close button to
 * Close; both drop the stored handler and deactivate the panel, but only Confirm runs it.
 */
#include "ui/store/PaymentPopup.h"

#include "accounts/localization/Numbers.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "ui/screens/UtilityButton.h"
#include "ui/store/PriceTag.h"

namespace UI::Detail {

void PaymentPopup::Awake() {
    // A second subscription would answer each press twice.
    if (listening) return;
    listening = true;
    if (priceTag != nullptr) priceTag->OnPriceTagSubmitted.Add([this](PriceTag&) { Confirm(); });
    if (closeButton != nullptr) closeButton->OnSubmitted.Add([this] { Close(); });
}

void PaymentPopup::InitializePopup(Economy::CurrencyType currencyType, const std::string& title, int price,
                                   int goldReward, std::function<void()> handler) {
    Object().SetActive(true);
    if (titleText != nullptr) titleText->SetText(title);
    if (currencyGain != nullptr)
        currencyGain->SetText("X " + Localization::Numbers::DisplayWithSimpleSpaces(goldReward));
    if (priceTag != nullptr) priceTag->SetUpPriceTag(currencyType, price);
    TransactionConfirmedHandler = std::move(handler);
}

void PaymentPopup::Confirm() {
    // Taken out first because Close clears the member. Running it last means that a popup the
    // handler opens again is not closed here.
    std::function<void()> handler = std::move(TransactionConfirmedHandler);
    TransactionConfirmedHandler = nullptr;
    Close();
    if (handler) handler();
}

void PaymentPopup::Close() {
    TransactionConfirmedHandler = nullptr;
    Object().SetActive(false);
}

bool PaymentPopup::IsOpen() const {
    return Object().ActiveSelf();
}

}  // namespace UI::Detail
