// GetTime, title data and user data, for players (Client) and the trusted APIs (Admin, Server).
#include "backend/api/DataWire.h"
#include "backend/api/Operations.h"
#include "backend/api/RequestReader.h"
#include "backend/api/Router.h"
#include "backend/api/WireTime.h"
#include "backend/core/BackendServices.h"
#include "backend/core/Clock.h"
#include "backend/core/TitleDataService.h"
#include "backend/core/UserDataService.h"

namespace Backend::Api {

using Storage::TitleDataScope;
using Storage::UserDataClass;

namespace {

using Json = nlohmann::json;

// The scope is fixed when the route is registered and the request cannot change it; this is what
// keeps public and internal title data apart. The handler holds the service by reference, so the
// service must outlive the router.
OperationHandler GetTitleDataHandler(TitleDataService& titleData, TitleDataScope scope) {
    return [&titleData, scope](OperationContext& ctx) -> Result<Json> {
        RequestReader in(ctx.Body);
        Storage::KeyFilter keys = in.StringArray("Keys");
        if (!in.Ok()) return in.Error();
        auto data = titleData.Get(scope, keys);
        if (!data) return data.Error();
        return Json{{"Data", TitleDataJson(data.Value())}};
    };
}

OperationHandler SetTitleDataHandler(TitleDataService& titleData, TitleDataScope scope) {
    return [&titleData, scope](OperationContext& ctx) -> Result<Json> {
        RequestReader in(ctx.Body);
        std::string key = in.RequiredString("Key");
        // An absent Value goes on as nullopt and not as an empty string, so Set can tell the two
        // requests apart.
        std::optional<std::string> value = in.String("Value");
        if (!in.Ok()) return in.Error();
        Status set = titleData.Set(scope, key, value);
        if (!set) return set.Error();
        // There is nothing to report after a write, so the envelope's data is an empty object.
        return Json::object();
    };
}

// Client reads: the caller's own data, or another player's public records.
OperationHandler ClientGetUserDataHandler(UserDataService& userData, UserDataClass dataClass) {
    // The session's player is passed as the caller beside the target, so the service can decide
    // what this caller may see of someone else's records.
    return [&userData, dataClass](OperationContext& ctx) -> Result<Json> {
        RequestReader in(ctx.Body);
        Storage::KeyFilter keys = in.StringArray("Keys");
        // Absent and empty PlayFabId are treated alike: both select the caller's own data.
        std::string target = in.String("PlayFabId").value_or("");
        std::optional<uint32_t> ifChanged = in.UInt32("IfChangedFromDataVersion");
        if (!in.Ok()) return in.Error();
        auto view = userData.Get(ctx.PlayFabId, target.empty() ? ctx.PlayFabId : target, dataClass, keys, ifChanged);
        if (!view) return view.Error();
        return Json{{"Data", UserDataJson(view.Value().Entries)}, {"DataVersion", view.Value().DataVersion}};
    };
}

// Reads the part of an update that the Client and trusted handlers share. It also makes the final
// Ok check for the whole reader, so a failure recorded before the call, such as a missing
// PlayFabId, is returned from here too.
Result<UserDataUpdate> ReadUpdate(RequestReader& in) {
    UserDataUpdate update;
    // Each member is assigned only when the request has it; otherwise the field keeps the default
    // of UserDataUpdate.
    if (auto data = in.NullableStringMap("Data")) update.Data = std::move(*data);
    if (auto remove = in.StringArray("KeysToRemove")) update.KeysToRemove = std::move(*remove);
    if (auto permission = in.String("Permission")) {
        update.Permission = Storage::ParseUserDataPermission(*permission);
        // An unknown word leaves Permission unset, which looks the same as a request without the
        // member. The failure must be recorded here, or a misspelt "public" could pass as no
        // change of permission.
        if (!update.Permission) in.Fail("Permission", "must be Private or Public");
    }
    if (!in.Ok()) return in.Error();
    return update;
}

OperationHandler ClientUpdateUserDataHandler(UserDataService& userData) {
    return [&userData](OperationContext& ctx) -> Result<Json> {
        RequestReader in(ctx.Body);
        Result<UserDataUpdate> update = ReadUpdate(in);
        if (!update) return update.Error();
        // Both the player and the data class are fixed here and the body's PlayFabId is never
        // read. A client can therefore write only its own records, and only those of class Data.
        Result<uint32_t> version = userData.Update(ctx.PlayFabId, UserDataClass::Data, update.Value());
        if (!version) return version.Error();
        return Json{{"DataVersion", version.Value()}};
    };
}

// Trusted reads and writes name the player.
OperationHandler ServerGetUserDataHandler(UserDataService& userData, UserDataClass dataClass) {
    return [&userData, dataClass](OperationContext& ctx) -> Result<Json> {
        RequestReader in(ctx.Body);
        std::string target = in.RequiredString("PlayFabId");
        Storage::KeyFilter keys = in.StringArray("Keys");
        std::optional<uint32_t> ifChanged = in.UInt32("IfChangedFromDataVersion");
        if (!in.Ok()) return in.Error();
        // The empty caller id stands where the client handler passes the session's player: a call
        // made with the secret key has no player behind it. The reply below names the target,
        // which client replies do not.
        auto view = userData.Get("", target, dataClass, keys, ifChanged);
        if (!view) return view.Error();
        return Json{{"PlayFabId", target},
                    {"Data", UserDataJson(view.Value().Entries)},
                    {"DataVersion", view.Value().DataVersion}};
    };
}

OperationHandler ServerUpdateUserDataHandler(UserDataService& userData, UserDataClass dataClass) {
    return [&userData, dataClass](OperationContext& ctx) -> Result<Json> {
        RequestReader in(ctx.Body);
        // PlayFabId must be read before ReadUpdate, whose Ok check covers it; this handler makes
        // no check of its own.
        std::string target = in.RequiredString("PlayFabId");
        Result<UserDataUpdate> update = ReadUpdate(in);
        if (!update) return update.Error();
        Result<uint32_t> version = userData.Update(target, dataClass, update.Value());
        if (!version) return version.Error();
        return Json{{"DataVersion", version.Value()}};
    };
}

}  // namespace

// Adds five Client routes and ten routes for each of the two trusted families. The handlers keep
// references into services, which must live as long as the router can call them.
void RegisterDataOperations(Router& router, BackendServices& services) {
    auto player = AuthRequirement::Player;
    auto secret = AuthRequirement::SecretKey;
    TitleDataService& titleData = services.TitleData;
    UserDataService& userData = services.UserData;

    // Uses the same clock the endpoint uses for session lookup and rate limiting, so clients see
    // the time the server works with.
    router.Add(ApiFamily::Client, "GetTime", player, [&services](OperationContext&) -> Result<Json> {
        return Json{{"Time", FormatWireTime(services.ServerClock.Now())}};
    });
    router.Add(ApiFamily::Client, "GetTitleData", player, GetTitleDataHandler(titleData, TitleDataScope::Public));
    router.Add(ApiFamily::Client, "GetUserData", player, ClientGetUserDataHandler(userData, UserDataClass::Data));
    // Players can read this class but get no route that writes it; its update operation is
    // registered for the trusted families only. Internal title and user data have no Client route
    // at all.
    router.Add(ApiFamily::Client, "GetUserReadOnlyData", player,
               ClientGetUserDataHandler(userData, UserDataClass::ReadOnly));
    router.Add(ApiFamily::Client, "UpdateUserData", player, ClientUpdateUserDataHandler(userData));

    // One loop registers both families so that Admin and Server cannot drift apart. GetUserData
    // here names the player in the request, unlike the Client operation of the same name, so the
    // two need different handlers.
    for (ApiFamily family : {ApiFamily::Admin, ApiFamily::Server}) {
        router.Add(family, "GetTitleData", secret, GetTitleDataHandler(titleData, TitleDataScope::Public));
        router.Add(family, "SetTitleData", secret, SetTitleDataHandler(titleData, TitleDataScope::Public));
        router.Add(family, "GetTitleInternalData", secret, GetTitleDataHandler(titleData, TitleDataScope::Internal));
        router.Add(family, "SetTitleInternalData", secret, SetTitleDataHandler(titleData, TitleDataScope::Internal));
        router.Add(family, "GetUserData", secret, ServerGetUserDataHandler(userData, UserDataClass::Data));
        router.Add(family, "GetUserReadOnlyData", secret, ServerGetUserDataHandler(userData, UserDataClass::ReadOnly));
        router.Add(family, "GetUserInternalData", secret, ServerGetUserDataHandler(userData, UserDataClass::Internal));
        router.Add(family, "UpdateUserData", secret, ServerUpdateUserDataHandler(userData, UserDataClass::Data));
        router.Add(family, "UpdateUserReadOnlyData", secret,
                   ServerUpdateUserDataHandler(userData, UserDataClass::ReadOnly));
        router.Add(family, "UpdateUserInternalData", secret,
                   ServerUpdateUserDataHandler(userData, UserDataClass::Internal));
    }
}

}  // namespace Backend::Api
