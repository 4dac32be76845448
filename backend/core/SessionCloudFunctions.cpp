/*
 * Adapts session operations to cloud functions: each handler calls a service from its context and
 * wraps the answer as JSON. The two device functions share one handler builder and differ only in
 * the kind of claim they pass on. A refused claim is a successful call that returns false, while
 * bad input and service failures become errors.
 */
#include "backend/core/SessionCloudFunctions.h"

#include "backend/core/BackendServices.h"
#include "backend/core/CloudFunctionRegistry.h"
#include "backend/core/SessionService.h"
#include "backend/core/TitleDataService.h"

namespace Backend {

namespace {

constexpr size_t MaxDeviceIdLength = 256;

// Captures `claim` by value, because the returned handler is kept after this call ends.
CloudFunction DeviceClaimFunction(DeviceClaim claim) {
    return [claim](CloudFunctionContext& context, const nlohmann::json& parameter) -> Result<nlohmann::json> {
        // Stays null when the parameter is not an object, lacks the key or holds a non-string
        // there, so the check below rejects all three cases with one error.
        const nlohmann::json* device = nullptr;
        if (parameter.is_object()) {
            auto it = parameter.find("currentDeviceId");
            if (it != parameter.end() && it->is_string()) device = &*it;
        }
        if (!device || device->get_ref<const std::string&>().empty() ||
            device->get_ref<const std::string&>().size() > MaxDeviceIdLength)
            return CoreError::InvalidField("currentDeviceId", "a device id text is required");
        Result<bool> granted =
            context.Services.Sessions.ClaimDevice(context.PlayFabId, device->get_ref<const std::string&>(), claim);
        if (!granted) return granted.Error();
        return nlohmann::json(granted.Value());
    };
}

}  // namespace

void RegisterSessionCloudFunctions(CloudFunctionRegistry& registry) {
    registry.Register("SetCurrentDeviceId", DeviceClaimFunction(DeviceClaim::Login));
    registry.Register("UpdateCurrentDeviceId", DeviceClaimFunction(DeviceClaim::Renewal));
    registry.Register("GetCurrentTitleDataHash",
                      [](CloudFunctionContext& context, const nlohmann::json&) -> Result<nlohmann::json> {
                          Result<std::string> hash = context.Services.TitleData.CurrentHash();
                          if (!hash) return hash.Error();
                          return nlohmann::json{{"Hash", hash.Value()}};
                      });
}

}  // namespace Backend
