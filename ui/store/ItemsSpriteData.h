// ItemsSpriteData: which sprite shows a store item — a bag of gold or rubies, a chest by type
// and size, a demon's portrait — and the colour table of the cards' frames (a colour per
// currency and chest type, the rarity colours for demons).
//
// A plain configuration value (the sprite names are those tools/art/store.py writes); any
// thread. An item no sprite fits logs "Unhandled item sprite request: <id>" and gets none.
#pragma once

#include <string>

#include "economy/store/StoreItemObject.h"
#include "engine/ui/Geometry.h"

namespace UI::Detail {

struct ItemsSpriteData {
    std::string grindChestSmall = "chest_grind_0";
    std::string grindChestMedium = "chest_grind_1";
    std::string grindChestLarge = "chest_grind_2";
    std::string premiumChestSmall = "chest_premium_0";
    std::string premiumChestMedium = "chest_premium_1";
    std::string premiumChestLarge = "chest_premium_2";
    std::string dailyChest = "chest_daily";
    std::string goldBagSmall = "bag_gold_0";
    std::string goldBagMedium = "bag_gold_1";
    std::string goldBagLarge = "bag_gold_2";
    std::string rubyBagSmall = "bag_ruby_0";
    std::string rubyBagMedium = "bag_ruby_1";
    std::string rubyBagLarge = "bag_ruby_2";
    // A demon's card shows its portrait (the art has one per demon of the title); a card whose
    // demon is unknown, its silhouette.
    std::string demonPortraitPrefix = "demon_portrait_";
    std::string demonCard = "demon_silhouette";
    std::string bundle = "icon_chest";

    static constexpr const char* UnhandledSpriteLog = "Unhandled item sprite request: ";

    // Empty (and the log line) when no sprite fits.
    std::string GetItemSprite(const Economy::StoreItemObject& item) const;
};

// The colour table: a demon's rarity, else the item's currency or chest type.
Engine::UI::Color RarityColor(Gameplay::Rarity rarity);
Engine::UI::Color ItemColor(const Economy::StoreItemObject& item);
// The localization key of a rarity's name ("Common", "Rare", "Epic", "Legendary").
const char* RarityKey(Gameplay::Rarity rarity);
// The icon of a currency on price tags and rewards; empty for real money and experience.
const char* CurrencyIcon(Economy::CurrencyType currency);

}  // namespace UI::Detail
