/*
 * Sorts store entries into named groups in a single pass when the object is constructed. Each
 * entry's custom data is read first, then tested against the level, the group's daily number and
 * the device date, and only a visible entry adds its id to a group. The pass uses the object's own
 * randomizer, which Randomizer() hands out afterwards. Groups sit in a vector of pairs rather than
 * a map, which keeps the order in which they were first needed.
 */
#include "economy/groups/StoreGroups.h"

#include <algorithm>

#include "data/records/DateSerializer.h"
#include "engine/core/EngineLog.h"
#include "gameplay/clock/GameTurnManager.h"

namespace Economy {

// Reads the game clock once, so the whole build draws its numbers for one and the same day.
StoreGroups::StoreGroups(const std::vector<const InGameData::StoreItem*>& entries, int playerLevel,
                         Utility::DateTime deviceNow) {
    Build(entries, playerLevel, deviceNow, Gameplay::GameTurnManager::CurrentDate());
}

StoreGroups::StoreGroups(const std::vector<const InGameData::StoreItem*>& entries, int playerLevel,
                         Utility::DateTime deviceNow, Utility::DateTime gameDate) {
    Build(entries, playerLevel, deviceNow, gameDate);
}

void StoreGroups::Build(const std::vector<const InGameData::StoreItem*>& entries, int playerLevel,
                        Utility::DateTime deviceNow, Utility::DateTime gameDate) {
    for (const InGameData::StoreItem* entry : entries) {
        const std::optional<DemonShopItemData> data = GetItemData(entry);
        // This also covers a null entry, for which GetItemData returns none, so the dereference
        // below is reached only with a real record.
        if (!data) continue;
        // The group is created only for a visible entry: one whose entries are all hidden stays
        // out of GetGroups until somebody asks for it by name.
        if (IsVisible(*data, playerLevel, groupRandomizer, gameDate, deviceNow)) Group(data->group).push_back(entry->ItemId);
    }
}

bool StoreGroups::IsVisible(const DemonShopItemData& data, int playerLevel, DailyGroupRandomizer& randomizer,
                            Utility::DateTime gameDate, Utility::DateTime deviceNow) {
    if (!data.filter_level.empty() &&
        std::find(data.filter_level.begin(), data.filter_level.end(), playerLevel) == data.filter_level.end())
        return false;
    // The shape was checked when the data was read, so any size but 2 means no filter here. Both
    // bounds count: with [10, 20] the number 20 shows the entry and 21 hides it.
    if (data.filter_random.size() == 2) {
        const int number = randomizer.Random(data.group, gameDate);
        if (number < data.filter_random[0] || number > data.filter_random[1]) return false;
    }
    if (data.filter_dates.size() == 2) {
        const auto start = InGameData::DateSerializer::DateFromString(data.filter_dates[0]);
        const auto end = InGameData::DateSerializer::DateFromString(data.filter_dates[1]);
        // A date that cannot be parsed hides the entry, and so does a clock standing exactly at
        // the start or the end.
        if (!start || !end || !(*start < deviceNow && deviceNow < *end)) return false;
    }
    return true;
}

std::optional<DemonShopItemData> StoreGroups::GetItemData(const InGameData::StoreItem* entry) {
    if (entry == nullptr) return std::nullopt;
    std::string error;
    std::optional<DemonShopItemData> data = DemonShopItemData::FromCustomData(entry->CustomData, &error);
    // An empty error means the custom data is simply absent, which is normal and not logged.
    if (!data && !error.empty()) Engine::EngineLog::Error("Store entry " + entry->ItemId + ": " + error);
    return data;
}

const std::vector<std::string>& StoreGroups::GetItemsInGroup(const std::string& groupName) { return Group(groupName); }

std::vector<std::string> StoreGroups::GetGroups() const {
    std::vector<std::string> names;
    names.reserve(groupItems.size());
    for (const auto& [name, items] : groupItems) names.push_back(name);
    return names;
}

// Finds the group or appends an empty one. The reference points into groupItems, and appending a
// further group may move the elements, so use it before asking for a new name.
std::vector<std::string>& StoreGroups::Group(const std::string& groupName) {
    for (auto& [name, items] : groupItems)
        if (name == groupName) return items;
    return groupItems.emplace_back(groupName, std::vector<std::string>{}).second;
}

}  // namespace Economy
