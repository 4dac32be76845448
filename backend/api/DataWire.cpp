/*
 * Turns stored records into JSON objects indexed by record key, each started as an explicit object
 * so that no records give {} and not null.
 */
#include "backend/api/DataWire.h"

#include "backend/api/WireTime.h"

namespace Backend::Api {

nlohmann::json TitleDataJson(const std::map<std::string, std::string>& data) {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, value] : data) out[key] = value;
    return out;
}

nlohmann::json UserDataJson(const std::vector<Storage::UserDataEntry>& entries) {
    nlohmann::json out = nlohmann::json::object();
    // Should a key occur twice, the later entry replaces the earlier one.
    for (const Storage::UserDataEntry& e : entries)
        out[e.Key] = {{"Value", e.Value},
                      {"LastUpdated", FormatWireTime(e.LastUpdated)},
                      {"Permission", Storage::ToString(e.Permission)}};
    return out;
}

}  // namespace Backend::Api
