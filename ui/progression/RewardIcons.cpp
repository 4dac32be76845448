/*
 * Maps an item to a sprite name in two steps: first by its class, then by rarity for demon items
 * or by currency for resources. The views point at string literals, so callers may keep them.
 */
#include "ui/progression/RewardIcons.h"

namespace UI {

std::string_view RewardIcons::SpriteFor(const Economy::StoreItemObject& item) {
    using Economy::StoreItemClass;
    switch (item.ItemClass) {
        case StoreItemClass::demonCard:
        case StoreItemClass::demonPack:
            // Any rarity not listed, Common included, gets the common card, so a demon item always
            // has an icon.
            switch (item.ItemRarity) {
                case Gameplay::Rarity::Rare: return "icon_card_rare";
                case Gameplay::Rarity::Epic: return "icon_card_epic";
                case Gameplay::Rarity::Legendary: return "icon_card_legendary";
                default: return "icon_card_common";
            }
        case StoreItemClass::resource:
            // A currency without a case falls back to the token icon and not to an empty name.
            switch (item.ItemCurrencyReward) {
                case Economy::CurrencyType::gold: return "icon_gold";
                case Economy::CurrencyType::ruby: return "icon_ruby";
                case Economy::CurrencyType::mana: return "icon_mana";
                case Economy::CurrencyType::souls: return "icon_souls";
                case Economy::CurrencyType::exp: return "icon_exp";
                default: return "icon_token";
            }
        case StoreItemClass::chest: return "icon_chest";
        default: return {};
    }
}

}  // namespace UI
