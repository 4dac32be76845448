// ApiRequest / ApiResponse: one backend call as the entry point sees it, transport-neutral.
//
// The HTTP adapter and the game's embedded transport both build an ApiRequest and send back the
// ApiResponse. The request only refers to the caller's memory, which must outlive the call.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Backend::Api {

struct ApiRequest {
    std::string_view Path;       // "/Client/GetTime"; a query string is ignored
    std::vector<std::pair<std::string_view, std::string_view>> Headers;
    std::string_view Body;       // JSON text; empty is read as {}
    std::string_view ClientAddress;  // rate-limit key before login; may be empty

    // Case-insensitive header lookup; nullopt when absent.
    std::optional<std::string_view> Header(std::string_view name) const;
};

struct ApiResponse {
    int HttpStatus = 200;
    std::string Body;            // the JSON envelope
    std::optional<int> RetryAfterSeconds;  // also sent as the Retry-After header

    // For the access log (never a ticket or a secret).
    std::string Operation;       // "Client/GetTime"
    std::string PlayFabId;       // the authenticated player, if any
    std::string ErrorName;       // empty on success
    int ErrorCode = 0;
};

}  // namespace Backend::Api
