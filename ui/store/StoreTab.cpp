/*
 * Builds a store tab's cards from catalog entries and switches the tab between its selected and
 * unselected look. Filling is a full replacement: the old card objects are destroyed, then entries
 * are taken in turn, checked against the day's purchases when the limit is on, matched by class to
 * a builder, and turned into cards. storeCards holds plain pointers to those objects, so it is
 * cleared together with them.
 */
#include "ui/store/StoreTab.h"

#include "data/messages/IUIMessageManager.h"
#include "economy/store/EconomyManager.h"
#include "economy/store/StoreItemObject.h"
#include "economy/store/StoreUtility.h"
#include "economy/wallet/PlayerWallet.h"
#include "engine/core/EngineLog.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "gameplay/clock/GameTurnManager.h"
#include "ui/store/StoreCard.h"

namespace UI::Detail {

void StoreTab::InjectDependencies(Engine::InjectionContext& context) {
    context.Call(this, &StoreTab::Inject);
}

bool StoreTab::BoughtToday(Utility::DateTime purchase, Utility::DateTime today) {
    // Only the dates count: a purchase at 23:50 and a today of 00:10 the next morning are
    // different days, though twenty minutes apart.
    return purchase.Date() == today.Date();
}

void StoreTab::SetStoreTabContents(const std::vector<Economy::StoreCatalogItem>* catalogItems) {
    // Null keeps the present cards, whereas an empty list removes them.
    if (catalogItems == nullptr) return;
    for (StoreCard* card : storeCards) Engine::Destroy(card->Object());
    storeCards.clear();
    if (storeCardsPanel == nullptr) return;
    // Read once, so one date applies to the whole fill.
    const Utility::DateTime today = Gameplay::GameTurnManager::CurrentDate();
    for (const Economy::StoreCatalogItem& entry : *catalogItems) {
        const std::string& id = entry.ItemId();
        bool enabled = true;
        // The purchase date is asked for only after PlayerHasItem has confirmed the item.
        if (limitPurchasesPerDay && playerWallet != nullptr && playerWallet->PlayerHasItem(id))
            enabled = !BoughtToday(playerWallet->ItemPurchaseDate(id), today);
        const auto itemClass = Economy::StoreUtility::StringToItemClass(
            entry.catalogItem ? std::optional<std::string>(entry.catalogItem->ItemClass) : std::nullopt);
        const CardBuilder* builder = nullptr;
        switch (itemClass) {
            case Economy::StoreItemClass::resource:
                builder = &resourceCardPrefab;
                break;
            case Economy::StoreItemClass::chest:
                builder = &chestCardPrefab;
                break;
            case Economy::StoreItemClass::customBundle:
                builder = &bundleStoreCardPrefab;
                break;
            case Economy::StoreItemClass::demonCard:
            case Economy::StoreItemClass::demonPack:
                builder = &demonStoreCardPrefab;
                break;
            default:
                Engine::EngineLog::Write(Engine::LogLevel::Error, std::string(UnhandledItemLog) + id);
                return;
        }
        // A builder that was not set skips just this entry; calling an empty std::function would
        // throw.
        if (!*builder) continue;
        StoreCard& card = (*builder)(*storeCardsPanel);
        card.Inject(economyManager, uiMessageManager,
                    economyManager != nullptr ? economyManager->DataManager() : nullptr);
        card.isEnabled = enabled;
        // Handed over at this moment, so assigning the tab's onBuy later does not reach cards
        // already made.
        card.onBuy = onBuy;
        card.InitializeStoreCard(entry);
        storeCards.push_back(&card);
    }
    // The scroll offset of the replaced cards is not carried over to the new ones.
    if (scrollView != nullptr) scrollView->SetScrollPosition({0, 0});
}

void StoreTab::SetSelected(bool selected) {
    // The page is switched before the marker test, so a tab without a marker still shows and
    // hides.
    if (contents != nullptr) contents->SetActive(selected);
    if (tabMarker == nullptr) return;
    tabMarker->SetColor(selected ? selectedColor : notSelectedColor);
    const std::string& sprite = selected ? selectedSprite : notSelectedSprite;
    if (!sprite.empty()) tabMarker->SetSprite(sprite);
}

}  // namespace UI::Detail
