// DisplayItemsPanel: a panel of item icons — a bundle's contents on its card and in the product
// popup, the reward popup's summary. A demon card or pack and a resource show as themselves; a
// chest shows as a chest, or, asked to show chest contents, as the items of its bundle (chests
// within expanded the same way). Other kinds are left out.
//
// Main thread. The icons are made by `iconBuilder` under `displayPanel` (whose layout places
// them) when items are added, and destroyed by RemoveDisplayedItems; each icon object carries
// its own injector, so it may be made at any time.
#pragma once

#include <functional>
#include <vector>

#include "economy/store/StoreItemObject.h"
#include "engine/core/Component.h"

namespace UI::Detail {

class StoreRewardIcon;

class DisplayItemsPanel final : public Engine::Component {
public:
    using IconBuilder = std::function<StoreRewardIcon&(Engine::GameObject& parent)>;

    Engine::GameObject* displayPanel = nullptr;
    IconBuilder iconBuilder;

    void AddItemToDisplay(const Economy::StoreItemObject& item, bool showChestContents);
    void AddItemsToDisplay(const std::vector<Economy::StoreItemObject>& items, bool showChestContents);
    void RemoveDisplayedItems();
    void SetDisplayItems(const std::vector<Economy::StoreItemObject>& items, bool showChestContents);

    const std::vector<StoreRewardIcon*>& DisplayedItems() const { return displayedItems; }

private:
    std::vector<StoreRewardIcon*> displayedItems;
};

}  // namespace UI::Detail
