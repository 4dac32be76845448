// StoreGroups: the store entries the player sees, sorted into their groups (store sections such
// as "DailyDeals" or "Chests", and the flows' groups such as "DailyChest").
//
// Built once per store load, by the store object, from the entries in store order; main thread.
// Visibility is decided at the build and never revisited while the object lives, whatever the
// level, the date or midnight do afterwards. Entries without custom data are in no group; an
// entry whose custom data cannot be read is left out with an error log.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/backend/EconomyRecords.h"
#include "economy/groups/DailyGroupRandomizer.h"
#include "economy/groups/DemonShopItemData.h"
#include "engine/core/DateTime.h"

namespace Economy {

class StoreGroups {
public:
    StoreGroups() = default;
    // `entries` in store order (null: an entry without a store record). The daily numbers are
    // drawn for the game clock's current day; the date filters compare with `deviceNow`.
    StoreGroups(const std::vector<const InGameData::StoreItem*>& entries, int playerLevel,
                Utility::DateTime deviceNow);
    // The same, drawing the daily numbers for `gameDate`.
    StoreGroups(const std::vector<const InGameData::StoreItem*>& entries, int playerLevel,
                Utility::DateTime deviceNow, Utility::DateTime gameDate);

    // The item ids of the group's visible entries in store order. An unknown group is created
    // empty, so it then appears in GetGroups.
    const std::vector<std::string>& GetItemsInGroup(const std::string& groupName);
    // Group ids in order of first appearance.
    std::vector<std::string> GetGroups() const;

    DailyGroupRandomizer& Randomizer() { return groupRandomizer; }

    // Whether an entry with this data is shown: level, then daily number, then dates (strictly
    // between start and end).
    static bool IsVisible(const DemonShopItemData& data, int playerLevel, DailyGroupRandomizer& randomizer,
                          Utility::DateTime gameDate, Utility::DateTime deviceNow);
    // The entry's custom data; none when the entry or its custom data is missing or unreadable.
    static std::optional<DemonShopItemData> GetItemData(const InGameData::StoreItem* entry);

private:
    void Build(const std::vector<const InGameData::StoreItem*>& entries, int playerLevel, Utility::DateTime deviceNow,
               Utility::DateTime gameDate);
    std::vector<std::string>& Group(const std::string& groupName);

    std::vector<std::pair<std::string, std::vector<std::string>>> groupItems;
    DailyGroupRandomizer groupRandomizer;
};

}  // namespace Economy
