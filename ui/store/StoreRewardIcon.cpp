/*
 * Fills the widgets of a reward icon from one store item: the sprite found through spritesData,
 * the quantity text picked by displayOption, the name, and rarity parts that are active only for
 * demons. Each widget pointer is tested on its own, so an icon built with just some of them still
 * gets the rest of its data. The item is copied into targetItem first, for TargetItem() to return.
 */
#include "ui/store/StoreRewardIcon.h"

#include "accounts/localization/LocalizationText.h"
#include "accounts/localization/Numbers.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace UI::Detail {

std::string StoreRewardIcon::QuantityText(RewardDisplayOption option, int quantity) {
    switch (option) {
        case RewardDisplayOption::iconAndQuantityXPrefix:
            return "X " + Localization::Numbers::DisplayWithSimpleSpaces(quantity);
        case RewardDisplayOption::iconAndQuantitySimple:
            return Localization::Numbers::DisplayWithSimpleSpaces(quantity);
        default:
            return {};
    }
}

void StoreRewardIcon::SetUpRewardIcon(const Economy::StoreItemObject& item) {
    targetItem = item;
    if (rewardIconImage != nullptr) {
        const std::string sprite = spritesData.GetItemSprite(item);
        if (!sprite.empty()) rewardIconImage->SetSprite(sprite);
    }
    // A chest or a bundle is one thing: its count says nothing.
    const bool counted =
        item.ItemClass != Economy::StoreItemClass::chest && item.ItemClass != Economy::StoreItemClass::customBundle;
    // With the X option a resource of Quantity 1500 gives "X 1 500", while a chest gets an empty
    // string, which also clears the text of an earlier item.
    if (displayText != nullptr && displayOption != RewardDisplayOption::onlyIcon)
        displayText->SetText(counted ? QuantityText(displayOption, item.Quantity) : std::string());
    if (titleText != nullptr) titleText->SetKeyAndUpdate(item.Name);
    const bool demon =
        item.ItemClass == Economy::StoreItemClass::demonCard || item.ItemClass == Economy::StoreItemClass::demonPack;
    // The card's own rarity wins; ItemRarity is the fallback when ItemDemonCard is null.
    const Gameplay::Rarity rarity = item.ItemDemonCard != nullptr ? item.ItemDemonCard->Rarity() : item.ItemRarity;
    if (rarityText != nullptr) {
        rarityText->Object().SetActive(demon);
        if (demon) rarityText->SetKeyAndUpdate(RarityKey(rarity));
    }
    if (rarityLabel != nullptr && demon) rarityLabel->SetColor(RarityColor(rarity));
    if (cardRarity != nullptr) {
        cardRarity->Object().SetActive(demon);
        if (demon) cardRarity->SetColor(RarityColor(rarity));
    }
}

}  // namespace UI::Detail
