/*
 * Builds the JSON object of optional player information that the request's flags ask for. Sections
 * are handled one after another, and each reads from its own service and adds members to one
 * shared payload. The first service error ends the work and drops what was gathered, so the caller
 * gets a complete payload or an error. The two user data versions are written whether or not their
 * flags are set.
 */
#include "backend/api/InfoPayload.h"

#include "backend/api/AccountWire.h"
#include "backend/api/DataWire.h"
#include "backend/core/AccountService.h"
#include "backend/core/BackendServices.h"
#include "backend/core/StatisticService.h"
#include "backend/core/TitleDataService.h"
#include "backend/core/UserDataService.h"

namespace Backend::Api {

namespace {

// Only a JSON true counts: absent, null, 1 and "true" read as false and raise no error.
bool Flag(const nlohmann::json& parameters, const char* name) {
    auto it = parameters.find(name);
    return it != parameters.end() && it->is_boolean() && it->get<bool>();
}

// Gives nullopt when the member is absent or not an array, which is distinct from an empty list.
// Items that are not strings are dropped, so ["a", 5] becomes just "a" and [5] becomes an empty
// list.
Storage::KeyFilter Keys(const nlohmann::json& parameters, const char* name) {
    auto it = parameters.find(name);
    if (it == parameters.end() || !it->is_array()) return std::nullopt;
    std::vector<std::string> keys;
    for (const auto& key : *it)
        if (key.is_string()) keys.push_back(key.get<std::string>());
    return keys;
}

}  // namespace

Result<nlohmann::json> BuildInfoPayload(BackendServices& services, const std::string& playFabId,
                                        const nlohmann::json& parameters) {
    nlohmann::json payload = nlohmann::json::object();
    if (Flag(parameters, "GetUserAccountInfo") || Flag(parameters, "GetPlayerProfile")) {
        // One account read serves both sections.
        Result<AccountView> view = services.Accounts.GetAccount(playFabId, AccountLookup{});
        if (!view) return view.Error();
        if (Flag(parameters, "GetUserAccountInfo")) payload["AccountInfo"] = UserAccountInfoJson(view.Value());
        if (Flag(parameters, "GetPlayerProfile")) {
            // An absent ProfileConstraints is passed on as a null pointer.
            auto constraints = parameters.find("ProfileConstraints");
            Result<nlohmann::json> profile = PlayerProfileJson(
                view.Value(), ReadProfileConstraints(constraints == parameters.end() ? nullptr : &*constraints), true,
                services.Settings);
            if (!profile) return profile.Error();
            payload["PlayerProfile"] = profile.Value();
        }
    }
    if (Flag(parameters, "GetTitleData")) {
        auto data = services.TitleData.Get(Storage::TitleDataScope::Public, Keys(parameters, "TitleDataKeys"));
        if (!data) return data.Error();
        payload["TitleData"] = TitleDataJson(data.Value());
    }
    struct DataClass {
        Storage::UserDataClass Class;
        const char* Flag;
        const char* Keys;
        const char* Member;
        const char* VersionMember;
    };
    // Both classes are read even when not asked for, since the payload carries their versions
    // either way.
    for (const DataClass& c : {DataClass{Storage::UserDataClass::Data, "GetUserData", "UserDataKeys", "UserData",
                                         "UserDataVersion"},
                               DataClass{Storage::UserDataClass::ReadOnly, "GetUserReadOnlyData", "UserReadOnlyDataKeys",
                                         "UserReadOnlyData", "UserReadOnlyDataVersion"}}) {
        // An unwanted class is queried with an empty key list, not nullopt, as its entries go
        // unused and only DataVersion is needed.
        bool wanted = Flag(parameters, c.Flag);
        auto view = services.UserData.Get(playFabId, playFabId, c.Class,
                                          wanted ? Keys(parameters, c.Keys) : Storage::KeyFilter(std::vector<std::string>{}),
                                          std::nullopt);
        if (!view) return view.Error();
        if (wanted) payload[c.Member] = UserDataJson(view.Value().Entries);
        payload[c.VersionMember] = view.Value().DataVersion;
    }
    if (Flag(parameters, "GetPlayerStatistics")) {
        Storage::KeyFilter names = Keys(parameters, "PlayerStatisticNames");
        auto statistics = services.Statistics.GetPlayerStatistics(playFabId, names, {});
        if (!statistics) return statistics.Error();
        nlohmann::json list = nlohmann::json::array();
        for (const PlayerStatistic& s : statistics.Value())
            list.push_back({{"StatisticName", s.Name}, {"Value", s.Value}, {"Version", s.Version}});
        payload["PlayerStatistics"] = list;
    }
    return payload;
}

}  // namespace Backend::Api
