// The cloud functions of the session family: the device lease and the title-data fingerprint.
//
//   "SetCurrentDeviceId"     {"currentDeviceId": "<device>"} → true (claimed) / false (another
//                            device holds the account)
//   "UpdateCurrentDeviceId"  same parameter → true while this device holds the account, false
//                            once another device has taken it
//   "GetCurrentTitleDataHash" → {"Hash": "<hex>"}
#pragma once

namespace Backend {

struct BackendServices;
class CloudFunctionRegistry;

void RegisterSessionCloudFunctions(CloudFunctionRegistry& registry);

}  // namespace Backend
