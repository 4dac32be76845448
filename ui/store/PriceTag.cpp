/*
 * Fills the tag with a virtual price or a real-money one. Neither set-up method changes which
 * panel is visible; that takes a call to the matching Switch method.
 */
#include "ui/store/PriceTag.h"

#include "accounts/localization/Numbers.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/store/ItemsSpriteData.h"

namespace UI::Detail {

void PriceTag::SetUpPriceTag(Economy::CurrencyType currencyType, int newValue) {
    // The value starts at -1, so the first call sets the icon even for gold, the initial currency.
    if (currencyImage != nullptr && (currencyType != currency || value < 0))
        currencyImage->SetSprite(CurrencyIcon(currencyType));
    if (priceText != nullptr && (newValue != value || currencyType != currency))
        priceText->SetText(Localization::Numbers::DisplayWithSimpleSpaces(newValue));
    // Stored last, since the checks above compare against the previous price.
    currency = currencyType;
    value = newValue;
}

void PriceTag::SetUpRealMoneyTag(const std::string& price) {
    if (realMoneyPriceText != nullptr && realMoneyPriceText->GetText() != price) realMoneyPriceText->SetText(price);
    // The changed currency makes a later virtual set-up rewrite icon and text, even at the same
    // price as before.
    currency = Economy::CurrencyType::realMoney;
}

void PriceTag::SwitchToRealMoneyPanel() {
    if (RealMoneyPanel != nullptr) RealMoneyPanel->SetActive(true);
    if (VirtualMoneyPanel != nullptr) VirtualMoneyPanel->SetActive(false);
}

void PriceTag::SwitchToVirtualMoneyPanel() {
    if (RealMoneyPanel != nullptr) RealMoneyPanel->SetActive(false);
    if (VirtualMoneyPanel != nullptr) VirtualMoneyPanel->SetActive(true);
}

}  // namespace UI::Detail
