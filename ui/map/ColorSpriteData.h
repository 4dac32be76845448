// ColorSpriteData: the colours that stand for a rarity (gate borders on the map, card frames)
// and for a store item's kind (gold, rubies, the two chests), so every screen that tints by
// rarity or item kind reads the same table.
//
// A plain value: copy it freely; any thread. Default() is the art direction's palette.
#pragma once

#include "engine/ui/Geometry.h"
#include "gameplay/demons/DemonEnums.h"

namespace Economy {
class StoreItemObject;
}

namespace UI {

class ColorSpriteData {
public:
    Engine::UI::Color commonColor;
    Engine::UI::Color rareColor;
    Engine::UI::Color epicColor;
    Engine::UI::Color legendaryColor;
    Engine::UI::Color goldColor;
    Engine::UI::Color rubyColor;
    Engine::UI::Color dailyChestColor;
    Engine::UI::Color premiumChestColor;

    static ColorSpriteData Default();

    // Rare, Epic and Legendary have their own colour; anything else is common.
    Engine::UI::Color GetRarityColor(Gameplay::Rarity rarity) const;
    // Resources: rubies or gold by the currency they grant; chests: premium or daily; else common.
    Engine::UI::Color GetColor(const Economy::StoreItemObject& storeItem) const;
};

}  // namespace UI
