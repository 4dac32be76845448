// InfoPayload: the InfoResultPayload a login returns when InfoRequestParameters asks for it
// (account info, profile, title data, user data, read-only data, statistics).
//
// Any thread; reads through the thread-safe services.
#pragma once

#include <nlohmann/json.hpp>

#include "backend/core/Result.h"

namespace Backend {
struct BackendServices;
}

namespace Backend::Api {

// `parameters` is the request's InfoRequestParameters object.
Result<nlohmann::json> BuildInfoPayload(BackendServices& services, const std::string& playFabId,
                                        const nlohmann::json& parameters);

}  // namespace Backend::Api
