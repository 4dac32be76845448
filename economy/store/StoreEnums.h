// The enumerations of store items: what kind of item it is, which chest, which size.
//
// Plain enumerations; any thread. Values are fixed (item ids carry chest types and sizes as
// these integers).
#pragma once

namespace Economy {

enum class StoreItemClass {
    demonCard = 0,
    demonPack = 1,
    resource = 2,
    chest = 3,
    customBundle = 4,
    trophyRoad = 5,
    challenge = 6
};

enum class ChestTypes { daily = 0, grind = 1, premium = 2 };

enum class ItemSize { small = 0, medium = 1, large = 2 };

}  // namespace Economy
