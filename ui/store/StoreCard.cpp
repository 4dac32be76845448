/*
 * Fills a store card from a catalog entry and routes presses of its two buttons.
 * InitializeStoreCard turns the entry into `item`, which the names, the price and the info popup
 * are then read from; the derived cards run the base version first and draw their own parts from
 * that same `item`. Injection has to come before it, because the item is built with the injected
 * managers and a real-money price is looked up through one of them.
 */
#include "ui/store/StoreCard.h"

#include "accounts/localization/LocalizationText.h"
#include "data/messages/IUIMessageManager.h"
#include "data/pipeline/GameDataManager.h"
#include "economy/store/EconomyManager.h"
#include "engine/core/EngineLog.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "ui/screens/UtilityButton.h"
#include "ui/store/DisplayItemsPanel.h"
#include "ui/store/ItemsSpriteData.h"
#include "ui/store/PriceTag.h"
#include "ui/store/StoreRewardIcon.h"

namespace UI::Detail {

void StoreCard::Inject(Economy::EconomyManager* economy, InGameData::IUIMessageManager* messages,
                       InGameData::GameDataManager* data) {
    economyManager = economy;
    uiMessageManager = messages;
    gameDataManager = data;
}

void StoreCard::InjectDependencies(Engine::InjectionContext& context) {
    context.Call(this, &StoreCard::Inject);
}

void StoreCard::Awake() {
    // A second run would add the handlers again, and one press would then call onBuy twice. The
    // tag and info button must be assigned before the first run, as a null one is skipped and not
    // retried.
    if (listening) return;
    listening = true;
    if (priceTag != nullptr) priceTag->OnPriceTagSubmitted.Add([this](PriceTag&) { PriceTagPressed(); });
    if (infoButton != nullptr) infoButton->OnSubmitted.Add([this] { InfoPressed(); });
}

void StoreCard::OnEnable() {
    ApplyEnabledLook();
}

void StoreCard::SetCardEnabled(bool enabled) {
    isEnabled = enabled;
    ApplyEnabledLook();
}

void StoreCard::ApplyEnabledLook() {
    if (animator == nullptr) return;
    animator->SetAlpha(isEnabled ? 1.0f : DisabledAlpha);
    animator->SetInteractable(isEnabled);
}

void StoreCard::PriceTagPressed() {
    // Tests the flag itself, so a disabled card buys nothing even when it has no CanvasGroup to
    // block input.
    if (isEnabled && onBuy) onBuy(*this);
}

void StoreCard::InfoPressed() {
    if (uiMessageManager != nullptr && !item.ProbInfo.empty())
        uiMessageManager->DisplayInfoPopup(item.Name, item.ProbInfo);
}

void StoreCard::InitializeStoreCard(const Economy::StoreCatalogItem& catalogItem) {
    ApplyEnabledLook();
    item = Economy::StoreItemObject(catalogItem, economyManager, gameDataManager);
    // Scripts and tests find a card's controls by its item.
    Object().SetName("Card_" + item.ItemId);
    if (priceTag != nullptr) priceTag->Object().SetName("ButtonBuy_" + item.ItemId);
    if (infoButton != nullptr) infoButton->Object().SetName("ButtonInfo_" + item.ItemId);
    // Set both ways on each call, so a card filled again with another item regains or loses the
    // button.
    if (infoButton != nullptr) infoButton->Object().SetActive(!item.ProbInfo.empty());
    if (priceTag == nullptr) return;
    if (item.ItemCostCurrency == Economy::CurrencyType::realMoney) {
        priceTag->SwitchToRealMoneyPanel();
        // A missing economy manager takes the same path as an unknown product: the error is logged
        // and the price left empty.
        const auto product = economyManager != nullptr ? economyManager->GetRMProductData(item.ItemId) : std::nullopt;
        if (!product) {
            Engine::EngineLog::Write(Engine::LogLevel::Error, std::string(ItemNotFoundLog) + item.ItemId);
            priceTag->SetUpRealMoneyTag("");
        } else {
            priceTag->SetUpRealMoneyTag(product->LocalizedPrice);
        }
    } else {
        priceTag->SwitchToVirtualMoneyPanel();
        priceTag->SetUpPriceTag(item.ItemCostCurrency, item.Cost);
    }
}

void StoreCardSingle::InitializeStoreCard(const Economy::StoreCatalogItem& catalogItem) {
    StoreCard::InitializeStoreCard(catalogItem);
    if (rewardIcon != nullptr) rewardIcon->SetUpRewardIcon(item);
    if (frameImage != nullptr) frameImage->SetColor(ItemColor(item));
}

void StoreDemonCard::InitializeStoreCard(const Economy::StoreCatalogItem& catalogItem) {
    // The single card's part already colours the frame by the demon's rarity, and the icon
    // shows the rarity's name in its colour.
    StoreCardSingle::InitializeStoreCard(catalogItem);
}

void StoreCardBundle::InitializeStoreCard(const Economy::StoreCatalogItem& catalogItem) {
    StoreCard::InitializeStoreCard(catalogItem);
    // Replaces the whole list, so refilling the card keeps none of the previous bundle's items.
    rewardItems = item.GetBundledItems();
    if (titleText != nullptr) titleText->SetKeyAndUpdate(item.Name);
    if (displayPanel != nullptr) displayPanel->SetDisplayItems(rewardItems, false);
    if (frameImage != nullptr) frameImage->SetColor(ItemColor(item));
}

}  // namespace UI::Detail
