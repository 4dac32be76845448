// StoreCard: one store entry on a store tab — its frame in the item's colour, what it holds, and
// its price tag, which asks the card's owner to buy it (onBuy). A card bought today on a tab that
// limits purchases per day is shown dimmed and its tag does nothing. The kinds:
//
//   StoreCardSingle   one item with its icon and quantity (a bag of gold or rubies, a chest);
//   StoreDemonCard    a demon card or pack: the demon, its rarity's name and colour;
//   StoreCardBundle   a custom bundle: its title and the icons of its items (chests unopened).
//
// A real-money entry shows the platform store's localized price; without a product for it the
// error "Item id not found <id>" is logged and the tag shows no price. Its info button (when
// the item has odds to tell) opens the info popup with the item's name and odds.
//
// Main thread; made by the tab's card builders (StoreBuilders.h) and injected on their own object
// (economy manager, popup manager, data manager).
#pragma once

#include <functional>

#include "economy/store/StoreCatalogItem.h"
#include "economy/store/StoreItemObject.h"
#include "engine/core/Component.h"
#include "engine/core/InjectionContext.h"

namespace Economy {
class EconomyManager;
}
namespace InGameData {
class GameDataManager;
class IUIMessageManager;
}  // namespace InGameData
namespace Engine::UI {
class CanvasGroup;
class Image;
}  // namespace Engine::UI
namespace Localization {
class LocalizationText;
}

namespace UI {
class UtilityButton;
}

namespace UI::Detail {

class DisplayItemsPanel;
class PriceTag;
class StoreRewardIcon;

class StoreCard : public Engine::Component {
public:
    static constexpr const char* ItemNotFoundLog = "Item id not found ";
    static constexpr float DisabledAlpha = 0.45f;

    PriceTag* priceTag = nullptr;
    Engine::UI::CanvasGroup* animator = nullptr;  // the card's enabled look
    Engine::UI::Image* frameImage = nullptr;
    UtilityButton* infoButton = nullptr;
    bool isEnabled = true;
    // Asked when the price tag of an enabled card is pressed.
    std::function<void(StoreCard&)> onBuy;

    void Inject(Economy::EconomyManager* economy, InGameData::IUIMessageManager* messages,
                InGameData::GameDataManager* data);
    void InjectDependencies(Engine::InjectionContext& context) override;

    virtual void InitializeStoreCard(const Economy::StoreCatalogItem& catalogItem);
    void SetCardEnabled(bool enabled);
    const Economy::StoreItemObject& Item() const { return item; }

protected:
    void Awake() override;
    void OnEnable() override;

    Economy::StoreItemObject item;
    Economy::EconomyManager* economyManager = nullptr;
    InGameData::IUIMessageManager* uiMessageManager = nullptr;
    InGameData::GameDataManager* gameDataManager = nullptr;

private:
    void ApplyEnabledLook();
    void PriceTagPressed();
    void InfoPressed();
    bool listening = false;
};

class StoreCardSingle : public StoreCard {
public:
    StoreRewardIcon* rewardIcon = nullptr;
    void InitializeStoreCard(const Economy::StoreCatalogItem& catalogItem) override;
};

class StoreDemonCard final : public StoreCardSingle {
public:
    void InitializeStoreCard(const Economy::StoreCatalogItem& catalogItem) override;
};

class StoreCardBundle final : public StoreCard {
public:
    DisplayItemsPanel* displayPanel = nullptr;
    Localization::LocalizationText* titleText = nullptr;
    void InitializeStoreCard(const Economy::StoreCatalogItem& catalogItem) override;
    const std::vector<Economy::StoreItemObject>& RewardItems() const { return rewardItems; }

private:
    std::vector<Economy::StoreItemObject> rewardItems;
};

}  // namespace UI::Detail
