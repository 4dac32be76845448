// DemonShopItemData: the custom data of one store entry — the entry's group and the three
// filters (player levels, a range of the group's daily number, a date range) that decide whether
// the player sees it.
//
// Plain value; any thread. Read from the store entry's CustomData, which arrives either as a JSON
// object or as the text of one.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Economy {

struct DemonShopItemData {
    std::string group;
    std::vector<int> filter_level;        // empty: every level
    std::vector<int> filter_random;       // [low, high] inclusive; empty: always
    std::vector<std::string> filter_dates;  // [start, end] "yyyyMMddHHmm", exclusive; empty: always

    // None for absent custom data (null, empty text). A record that is not a JSON object, has no
    // text "group", or holds a filter of the wrong shape is none too, with `error` saying why:
    // showing a half-read entry would ignore the filter meant to hide it.
    static std::optional<DemonShopItemData> FromCustomData(const nlohmann::json& customData,
                                                           std::string* error = nullptr);
};

}  // namespace Economy
