// CoreError: a failed backend operation — its kind, a human message, and per-field details.
//
// Returned (never thrown) by the core; the api layer maps the kind once to the wire error. The
// message goes to the client as errorMessage, so it names what is wrong without internals.
// Plain value, safe on any thread.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "backend/core/ErrorKind.h"

namespace Backend {

struct CoreError {
    ErrorKind Kind = ErrorKind::InternalServerError;
    std::string Message;
    // Request field name → validation messages (the envelope's errorDetails).
    std::map<std::string, std::vector<std::string>> Details;
    // For throttling errors: how long the client should wait.
    std::optional<int> RetryAfterSeconds;

    CoreError() = default;
    CoreError(ErrorKind kind, std::string message) : Kind(kind), Message(std::move(message)) {}

    // InvalidParams with one field's message (the usual validation failure).
    static CoreError InvalidField(const std::string& field, const std::string& message) {
        CoreError e(ErrorKind::InvalidParams, "Invalid input parameters");
        e.Details[field].push_back(message);
        return e;
    }
};

}  // namespace Backend
