// BackendError: the backend's error report as the error callbacks receive it.
//
// Filled from the error envelope (name, number, message, per-field details, HTTP status), from
// a cloud function's Error record, or by the client itself when no usable reply arrived
// ("ConnectionError", code 2, HTTP 503 — the code the official SDKs use for transport faults).
// Plain value.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace InGameData {

struct BackendError {
    std::string ErrorMessage;   // the text the game logs or shows
    int Error = 0;              // numeric error code (InvalidParams 1000, NotAuthenticated 1074, ...)
    std::string ErrorName;      // "InvalidParams", "NotAuthenticated", ...
    int HttpStatus = 0;
    nlohmann::json ErrorDetails;  // field → messages, when the backend sent any

    // Codes the client reports on its own.
    static constexpr int ConnectionErrorCode = 2;
    static constexpr int InvalidResponseCode = 500;
    // The backend's answers to a player call whose session it does not accept.
    static constexpr int NotAuthenticatedCode = 1074;
    static constexpr int InvalidSessionTicketCode = 1100;

    // No usable session: none was sent, or the ticket is unknown or expired.
    bool IsSessionError() const { return Error == NotAuthenticatedCode || Error == InvalidSessionTicketCode; }
};

}  // namespace InGameData
