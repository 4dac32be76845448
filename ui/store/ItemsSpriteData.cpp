/*
 * Looks up how a store item is presented: its sprite, its frame colour, and the keys and icons for
 * rarities and currencies. The functions keep no state, and only GetItemSprite logs. Sprite names
 * come from the struct's fields and can be configured, while the colours are fixed here or in
 * Style. ItemColor hands demons on to RarityColor.
 */
#include "ui/store/ItemsSpriteData.h"

#include "engine/core/EngineLog.h"
#include "ui/screens/UIStyle.h"

namespace UI::Detail {

namespace {

// Returns a reference to one of its arguments, so these must outlive its use. GetItemSprite passes
// its own fields and copies the result. A size other than medium or large counts as small.
const std::string& BySize(Economy::ItemSize size, const std::string& small, const std::string& medium,
                          const std::string& large) {
    switch (size) {
        case Economy::ItemSize::medium:
            return medium;
        case Economy::ItemSize::large:
            return large;
        default:
            return small;
    }
}

}  // namespace

// A case that finds a match returns at once; one that finds none breaks out to the error log at
// the end.
std::string ItemsSpriteData::GetItemSprite(const Economy::StoreItemObject& item) const {
    using Economy::StoreItemClass;
    switch (item.ItemClass) {
        case StoreItemClass::demonCard:
        case StoreItemClass::demonPack:
            // Three choices in order: the silhouette without a demon, the demon's own store sprite
            // if it names one, else the prefix with its id. With the default prefix, id 7 gives
            // "demon_portrait_7".
            if (item.ItemDemonCard == nullptr) return demonCard;
            if (!item.ItemDemonCard->DemonStoreSprite().empty()) return item.ItemDemonCard->DemonStoreSprite();
            return demonPortraitPrefix + std::to_string(item.ItemDemonCard->DemonId());
        case StoreItemClass::resource:
            // With the default names, a medium gold item gives "bag_gold_1".
            if (item.ItemCurrencyReward == Economy::CurrencyType::gold)
                return BySize(item.Size, goldBagSmall, goldBagMedium, goldBagLarge);
            if (item.ItemCurrencyReward == Economy::CurrencyType::ruby)
                return BySize(item.Size, rubyBagSmall, rubyBagMedium, rubyBagLarge);
            // Only gold and ruby have bags, so a mana or souls resource ends in the log.
            break;
        case StoreItemClass::chest:
            if (item.ChestType == Economy::ChestTypes::premium)
                return BySize(item.Size, premiumChestSmall, premiumChestMedium, premiumChestLarge);
            if (item.ChestType == Economy::ChestTypes::grind)
                return BySize(item.Size, grindChestSmall, grindChestMedium, grindChestLarge);
            // Daily chests have a single sprite, so the size is ignored.
            if (item.ChestType == Economy::ChestTypes::daily) return dailyChest;
            break;
        case StoreItemClass::customBundle:
            return bundle;
        default:
            break;
    }
    Engine::EngineLog::Write(Engine::LogLevel::Error, std::string(UnhandledSpriteLog) + item.ItemId);
    return {};
}

// Any rarity not listed takes the default colour, in step with RarityKey, which calls it "Common".
Engine::UI::Color RarityColor(Gameplay::Rarity rarity) {
    switch (rarity) {
        case Gameplay::Rarity::Rare:
            return Engine::UI::Color::FromHex("#3D8BFF");
        case Gameplay::Rarity::Epic:
            return Engine::UI::Color::FromHex("#A24DFF");
        case Gameplay::Rarity::Legendary:
            return Engine::UI::Color::FromHex("#FF9F1C");
        default:
            return Engine::UI::Color::FromHex("#9AA3AD");
    }
}

Engine::UI::Color ItemColor(const Economy::StoreItemObject& item) {
    using Economy::StoreItemClass;
    switch (item.ItemClass) {
        case StoreItemClass::demonCard:
        case StoreItemClass::demonPack:
            // An item without a demon falls back on its own rarity, which also avoids reading
            // through a null pointer.
            return RarityColor(item.ItemDemonCard != nullptr ? item.ItemDemonCard->Rarity() : item.ItemRarity);
        case StoreItemClass::resource:
            // Every currency except ruby gets the gold colour, including those GetItemSprite has
            // no bag for.
            return item.ItemCurrencyReward == Economy::CurrencyType::ruby ? Engine::UI::Color::FromHex("#E0473E")
                                                                          : Style::Gold;
        case StoreItemClass::chest:
            if (item.ChestType == Economy::ChestTypes::premium) return Engine::UI::Color::FromHex("#B05CE0");
            if (item.ChestType == Economy::ChestTypes::daily) return Engine::UI::Color::FromHex("#6BCB5B");
            // Grind chests share this colour with bundles and the other kinds that reach the
            // default below.
            return Style::Glow;
        default:
            return Style::Glow;
    }
}

// The results are string literals, so callers may keep the pointer without owning it.
const char* RarityKey(Gameplay::Rarity rarity) {
    switch (rarity) {
        case Gameplay::Rarity::Rare:
            return "Rare";
        case Gameplay::Rarity::Epic:
            return "Epic";
        case Gameplay::Rarity::Legendary:
            return "Legendary";
        default:
            return "Common";
    }
}

// Returns an empty string and never null, so PriceTag can hand the result straight to SetSprite.
const char* CurrencyIcon(Economy::CurrencyType currency) {
    switch (currency) {
        case Economy::CurrencyType::gold:
            return "icon_gold";
        case Economy::CurrencyType::ruby:
            return "icon_ruby";
        case Economy::CurrencyType::mana:
            return "icon_mana";
        case Economy::CurrencyType::souls:
            return "icon_souls";
        default:
            return "";
    }
}

}  // namespace UI::Detail
