// ExecuteCloudScript over the registry of native functions.
//
// A function's own failure is part of a successful reply (data.Error), as hosted scripts that
// throw are; only a bad request or an unknown caller is an error envelope.
#include <chrono>


#include "backend/api/ErrorTable.h"
#include "backend/api/Operations.h"
#include "backend/api/RequestReader.h"
#include "backend/api/Router.h"
#include "backend/core/AccountService.h"
#include "backend/core/BackendServices.h"
#include "backend/core/CloudFunctionRegistry.h"

namespace Backend::Api {

namespace {

using Json = nlohmann::json;

// Compared with the size in bytes: a name of exactly 128 bytes is accepted, one of 129 is refused.
constexpr size_t MaxFunctionNameLength = 128;

// Takes a reader the route has already opened, so the Server route can read PlayFabId from the
// same body first. The player id is a separate argument because its source differs: the session
// for Client, the request for Server.
Result<Json> Execute(BackendServices& services, RequestReader& in, const std::string& playFabId) {
    std::string name = in.RequiredString("FunctionName");
    const Json* parameter = in.Raw("FunctionParameter");
    // The values of these three are dropped, so the reads can matter only through the Ok check
    // below. The reply names revision 1 whatever the request asks for.
    in.Bool("GeneratePlayStreamEvent");
    in.String("RevisionSelection");
    in.Int32("SpecificRevision");
    if (!in.Ok()) return in.Error();
    if (name.size() > MaxFunctionNameLength) return CoreError::InvalidField("FunctionName", "is too long");

    Json result = {{"FunctionName", name}, {"Revision", 1}, {"APIRequestsIssued", 0}, {"HttpRequestsIssued", 0},
                   {"MemoryConsumedBytes", 0}};
    std::vector<CloudLogEntry> logs;
    auto started = std::chrono::steady_clock::now();
    const CloudFunction* function = services.CloudFunctions.Find(name);
    if (!function) {
        result["FunctionResult"] = nullptr;
        result["Error"] = {{"Error", "CloudScriptNotFound"},
                           {"Message", "No function named " + name + " was found to execute"},
                           {"StackTrace", ""}};
    } else {
        CloudFunctionContext context{playFabId, services, logs};
        // A request without FunctionParameter gives the function a JSON null, so it need not deal
        // with a null pointer.
        Result<Json> returned = (*function)(context, parameter ? *parameter : Json());
        if (returned) {
            result["FunctionResult"] = returned.Value();
        } else {
            const CoreError& error = returned.Error();
            const WireError& wire = ToWireError(error.Kind);
            result["FunctionResult"] = nullptr;
            result["Error"] = {{"Error", "JavascriptException"}, {"Message", error.Message}, {"StackTrace", ""}};
            // The Error block above has one fixed name for every failure, so the real kind reaches
            // the caller only in this log entry: ItemNotFound, for example, arrives as error
            // "ItemNotFound" with errorCode 1047.
            logs.push_back({"Error", error.Message, {{"error", wire.Name}, {"errorCode", wire.Code}}});
        }
    }
    // Both time members get this one elapsed time, which includes the registry lookup. The steady
    // clock keeps it from going negative when the system time is set back.
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    result["ExecutionTimeSeconds"] = seconds;
    result["ProcessorTimeSeconds"] = seconds;
    Json logList = Json::array();
    for (const CloudLogEntry& entry : logs) {
        Json item = {{"Level", entry.Level}, {"Message", entry.Message}};
        if (!entry.Data.is_null()) item["Data"] = entry.Data;
        logList.push_back(std::move(item));
    }
    result["Logs"] = logList;
    return result;
}

}  // namespace

void RegisterCloudScriptOperations(Router& router, BackendServices& services) {
    router.Add(ApiFamily::Client, "ExecuteCloudScript", AuthRequirement::Player,
               [&services](OperationContext& ctx) -> Result<Json> {
                   RequestReader in(ctx.Body);
                   return Execute(services, in, ctx.PlayFabId);
               });
    router.Add(ApiFamily::Server, "ExecuteCloudScript", AuthRequirement::SecretKey,
               [&services](OperationContext& ctx) -> Result<Json> {
                   RequestReader in(ctx.Body);
                   std::string playFabId = in.RequiredString("PlayFabId");
                   if (!in.Ok()) return in.Error();
                   AccountLookup lookup;
                   lookup.PlayFabId = playFabId;
                   // The view is not used: the lookup makes sure the named player exists before a
                   // function runs for that id. A failed lookup becomes an error envelope, not
                   // data.Error.
                   Result<AccountView> account = services.Accounts.GetAccount("", lookup);
                   if (!account) return account.Error();
                   return Execute(services, in, playFabId);
               });
}

}  // namespace Backend::Api
