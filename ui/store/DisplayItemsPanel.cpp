/*
 * Turns store items into icons and remembers the ones it made, so that removal destroys exactly
 * those. SetDisplayItems replaces the contents, while the Add methods append to them.
 */
#include "ui/store/DisplayItemsPanel.h"

#include "engine/core/GameObject.h"
#include "ui/store/StoreRewardIcon.h"

namespace UI::Detail {

void DisplayItemsPanel::AddItemToDisplay(const Economy::StoreItemObject& item, bool showChestContents) {
    using Economy::StoreItemClass;
    switch (item.ItemClass) {
        case StoreItemClass::chest:
            if (showChestContents) {
                // The chest gets no icon of its own here: one holding gold and a second chest with
                // one card yields two icons, gold and card.
                for (const Economy::StoreItemObject& inner : item.GetBundledItems()) AddItemToDisplay(inner, true);
                return;
            }
            break;
        case StoreItemClass::demonCard:
        case StoreItemClass::demonPack:
        case StoreItemClass::resource:
            break;
        default:
            return;
    }
    // Without a builder or a panel the item is dropped, not kept for later.
    if (!iconBuilder || displayPanel == nullptr) return;
    StoreRewardIcon& icon = iconBuilder(*displayPanel);
    icon.SetUpRewardIcon(item);
    displayedItems.push_back(&icon);
}

void DisplayItemsPanel::AddItemsToDisplay(const std::vector<Economy::StoreItemObject>& items, bool showChestContents) {
    for (const Economy::StoreItemObject& item : items) AddItemToDisplay(item, showChestContents);
}

void DisplayItemsPanel::RemoveDisplayedItems() {
    for (StoreRewardIcon* icon : displayedItems) Engine::Destroy(icon->Object());
    // Pointers left in the list would be destroyed a second time by the next removal.
    displayedItems.clear();
}

void DisplayItemsPanel::SetDisplayItems(const std::vector<Economy::StoreItemObject>& items, bool showChestContents) {
    RemoveDisplayedItems();
    AddItemsToDisplay(items, showChestContents);
}

}  // namespace UI::Detail
