/*
 * Holds one palette and two lookups into it, one by rarity and one by store item. Both are plain
 * switches that end in commonColor, so a value without a case of its own still gets a usable
 * colour.
 */
#include "ui/map/ColorSpriteData.h"

#include "economy/store/StoreItemObject.h"

namespace UI {

using Engine::UI::Color;

ColorSpriteData ColorSpriteData::Default() {
    ColorSpriteData data;
    data.commonColor = Color::FromHex("#9AA3AD");
    data.rareColor = Color::FromHex("#3D8BFF");
    data.epicColor = Color::FromHex("#A24DFF");
    data.legendaryColor = Color::FromHex("#FF9F1C");
    data.goldColor = Color::FromHex("#FFC83D");
    data.rubyColor = Color::FromHex("#E0314B");
    data.dailyChestColor = Color::FromHex("#C89B4A");
    data.premiumChestColor = Color::FromHex("#A24DFF");
    return data;
}

Color ColorSpriteData::GetRarityColor(Gameplay::Rarity rarity) const {
    switch (rarity) {
        case Gameplay::Rarity::Rare:
            return rareColor;
        case Gameplay::Rarity::Epic:
            return epicColor;
        case Gameplay::Rarity::Legendary:
            return legendaryColor;
        default:
            return commonColor;
    }
}

// ItemClass decides which second field is read: the currency for a resource, the chest type for a
// chest. Any currency but ruby gives gold, and any chest but premium gives the daily colour.
Color ColorSpriteData::GetColor(const Economy::StoreItemObject& storeItem) const {
    switch (storeItem.ItemClass) {
        case Economy::StoreItemClass::resource:
            return storeItem.ItemCurrencyReward == Economy::CurrencyType::ruby ? rubyColor : goldColor;
        case Economy::StoreItemClass::chest:
            return storeItem.ChestType == Economy::ChestTypes::premium ? premiumChestColor : dailyChestColor;
        default:
            return commonColor;
    }
}

}  // namespace UI
