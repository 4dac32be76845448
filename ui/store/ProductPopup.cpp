/*
 * Shows one store item with its price and calls back if the player confirms. InitializePopup opens
 * and fills the panel and keeps the handler; the price tag leads to Confirm, the close button to
 * Close. Reopening without closing replaces the handler, and the earlier one never runs.
 */
#include "ui/store/ProductPopup.h"

#include "accounts/localization/LocalizationText.h"
#include "engine/core/EngineLog.h"
#include "engine/core/GameObject.h"
#include "ui/screens/UtilityButton.h"
#include "ui/store/DisplayItemsPanel.h"
#include "ui/store/PriceTag.h"

namespace UI::Detail {

void ProductPopup::Awake() {
    // Keeps one subscription per control, so a press confirms or closes once.
    if (listening) return;
    listening = true;
    if (priceTag != nullptr) priceTag->OnPriceTagSubmitted.Add([this](PriceTag&) { Confirm(); });
    if (closeButton != nullptr) closeButton->OnSubmitted.Add([this] { Close(); });
}

void ProductPopup::InitializePopup(const Economy::StoreItemObject& item, std::function<void()> handler) {
    Engine::EngineLog::Write(Engine::LogLevel::Info, item.Name + "       " + item.Description);
    Object().SetActive(true);
    // The item's name and description are used as localization keys, not as finished text.
    if (productNameText != nullptr) productNameText->SetKeyAndUpdate(item.Name);
    if (descriptionText != nullptr) descriptionText->SetKeyAndUpdate(item.Description);
    if (displayPanel != nullptr) {
        // A bundle of a chest and gold shows two icons. The false keeps the chest closed here and
        // in the single-item case.
        if (item.ItemClass == Economy::StoreItemClass::customBundle)
            displayPanel->SetDisplayItems(item.GetBundledItems(), false);
        else
            displayPanel->SetDisplayItems({item}, false);
    }
    if (priceTag != nullptr) priceTag->SetUpPriceTag(item.ItemCostCurrency, item.Cost);
    TransactionConfirmedHandler = std::move(handler);
}

void ProductPopup::Confirm() {
    // Taken before the call: the handler may open this popup again.
    std::function<void()> handler = std::move(TransactionConfirmedHandler);
    // A moved-from std::function has unspecified contents, so it is emptied explicitly.
    TransactionConfirmedHandler = nullptr;
    // Closing before the handler runs leaves a popup that the handler reopens on screen.
    Close();
    if (handler) handler();
}

void ProductPopup::Close() {
    TransactionConfirmedHandler = nullptr;
    Object().SetActive(false);
}

bool ProductPopup::IsOpen() const {
    return Object().ActiveSelf();
}

}  // namespace UI::Detail
