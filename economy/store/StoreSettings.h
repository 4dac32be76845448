// StoreSettings: the names the game and the backend title agree on — the store loaded at start,
// the catalog's item classes, the store groups, the virtual-currency codes and the item-id
// prefixes.
//
// Compile-time constants; any thread.
#pragma once

namespace Economy {

struct StoreSettings {
    static constexpr const char* STORE_ID = "MainStore";

    static constexpr const char* DEMONCARD_TYPE_STRING = "DemonCard";
    static constexpr const char* DEMONPACK_TYPE_STRING = "DemonPack";
    static constexpr const char* RESOURCE_TYPE_STRING = "Resource";
    static constexpr const char* CHEST_TYPE_STRING = "Chest";
    static constexpr const char* CUSTOMBUNDLE_TYPE_STRING = "CustomBundle";
    static constexpr const char* TROPHYR_TYPE_STRING = "TrophyRoad";
    static constexpr const char* CHALLENGE_TYPE_STRING = "Challenge";
    static constexpr const char* DAILYCHEST_TYPE_STRING = "DailyChest";

    static constexpr const char* DAILY_GROUP_ID = "DailyDeals";
    static constexpr const char* CHEST_GROUP_ID = "Chests";
    static constexpr const char* SPECIAL_GROUP_ID = "SpecialOffers";
    static constexpr const char* RESOURCES_GROUP_ID = "Resources";
    static constexpr const char* RUBIES_GROUP_ID = "Rubies";
    static constexpr const char* TROPHYR_GROUP_STRING = "TrophyRoad";
    static constexpr const char* CHALLENGE_GROUP_STRING = "Challenges";
    static constexpr const char* RANDOMCOLLECTABLE_GROUP_STRING = "RandomCollectable";
    static constexpr const char* DAILYCHEST_GROUP_ID = "DailyChest";

    static constexpr const char* RUBY_CURRENCYID = "RU";
    static constexpr const char* GOLD_CURRENCYID = "GO";
    static constexpr const char* MANA_CURRENCYID = "MA";
    static constexpr const char* RM_CURRENCYID = "RM";
    static constexpr const char* DC_CURRENCYID = "DC";
    static constexpr const char* DR_CURRENCYID = "DR";
    // Reward currencies of the other grant flows (each reward item is priced in its own).
    static constexpr const char* TR_CURRENCYID = "TR";
    static constexpr const char* SP_CURRENCYID = "SP";
    static constexpr const char* FP_CURRENCYID = "FP";

    static constexpr const char* DEMONCARD_ID_PREFIX = "demoncard";
    static constexpr const char* TROPHYROAD_ID_PREFIX = "trophyroad";
    static constexpr const char* CHALLENGE_ID_PREFIX = "callengereward";
    static constexpr const char* FLOATINGBARREL_ID_PREFIX = "airplane";
    static constexpr const char* DAILYCHEST_ID_PREFIX = "dailychest";
};

}  // namespace Economy
