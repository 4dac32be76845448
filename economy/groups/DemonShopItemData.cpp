/*
 * Reads custom data, given as a JSON object or as a text holding one, into a checked record.
 * Absent and bad data both give no record, but only bad data sets the error text, which lets a
 * caller tell them apart. The group is required, the three filters may be left out, and the first
 * failed check ends the reading.
 */
#include "economy/groups/DemonShopItemData.h"

#include "data/records/DateSerializer.h"

namespace Economy {
namespace {

using nlohmann::json;

// Returns false so that a reader can report and leave in one statement. A null error means the
// caller wants no text.
bool Fail(std::string* error, std::string text) {
    if (error != nullptr) *error = std::move(text);
    return false;
}

bool ReadInts(const json& record, const char* key, std::vector<int>& out, std::string* error) {
    const auto it = record.find(key);
    // A missing or null key succeeds and leaves the list empty, so a filter can simply be left
    // out.
    if (it == record.end() || it->is_null()) return true;
    if (!it->is_array()) return Fail(error, std::string(key) + " is not a list");
    for (const json& value : *it) {
        // A value written as 3.0 is refused like "3". Numbers read before a bad one stay in the
        // list, but FromCustomData then drops the whole record.
        if (!value.is_number_integer()) return Fail(error, std::string(key) + " holds a value that is not an integer");
        out.push_back(value.get<int>());
    }
    return true;
}

bool ReadStrings(const json& record, const char* key, std::vector<std::string>& out, std::string* error) {
    const auto it = record.find(key);
    if (it == record.end() || it->is_null()) return true;
    if (!it->is_array()) return Fail(error, std::string(key) + " is not a list");
    for (const json& value : *it) {
        if (!value.is_string()) return Fail(error, std::string(key) + " holds a value that is not a text");
        out.push_back(value.get<std::string>());
    }
    return true;
}

}  // namespace

std::optional<DemonShopItemData> DemonShopItemData::FromCustomData(const json& customData, std::string* error) {
    json parsed;
    // Points at the caller's value or, for a text, at parsed, which is declared out here so that
    // it outlives the branch that fills it.
    const json* record = &customData;
    if (customData.is_null()) return std::nullopt;
    if (customData.is_string()) {
        const auto& text = customData.get_ref<const std::string&>();
        if (text.empty()) return std::nullopt;
        // The false argument turns exceptions off, so a syntax error comes back as a discarded
        // value.
        parsed = json::parse(text, nullptr, false);
        if (parsed.is_discarded()) {
            Fail(error, "custom data is not JSON");
            return std::nullopt;
        }
        record = &parsed;
    }
    if (!record->is_object()) {
        Fail(error, "custom data is not a JSON object");
        return std::nullopt;
    }
    DemonShopItemData data;
    const auto group = record->find("group");
    if (group == record->end() || !group->is_string()) {
        Fail(error, "custom data has no text \"group\"");
        return std::nullopt;
    }
    data.group = group->get<std::string>();
    if (!ReadInts(*record, "filter_level", data.filter_level, error) ||
        !ReadInts(*record, "filter_random", data.filter_random, error) ||
        !ReadStrings(*record, "filter_dates", data.filter_dates, error))
        return std::nullopt;
    // An empty list passes, and otherwise exactly two values are needed: [10, 40] is accepted,
    // [10] is refused.
    if (!data.filter_random.empty() && data.filter_random.size() != 2) {
        Fail(error, "filter_random does not hold two values");
        return std::nullopt;
    }
    if (!data.filter_dates.empty()) {
        if (data.filter_dates.size() != 2) {
            Fail(error, "filter_dates does not hold two dates");
            return std::nullopt;
        }
        for (const std::string& date : data.filter_dates) {
            if (!InGameData::DateSerializer::IsDate(date)) {
                Fail(error, "filter_dates holds \"" + date + "\", which is not a yyyyMMddHHmm date");
                return std::nullopt;
            }
        }
    }
    return data;
}

}  // namespace Economy
