// RewardIcons: the sprite that stands for one store item among a reward's contents — a card of
// the demon's rarity for demon cards and packs, the currency's own icon for a resource, the
// chest for a chest; none for anything else (the caller decides what that means).
//
// Pure function; main thread (the item may point at a demon card).
#pragma once

#include <string_view>

#include "economy/store/StoreItemObject.h"

namespace UI {

struct RewardIcons {
    // Empty for a class that has no icon of its own.
    static std::string_view SpriteFor(const Economy::StoreItemObject& item);
};

}  // namespace UI
