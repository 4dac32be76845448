// PlayFabAuthResult: the outcome of one backend account operation — success, or the backend's
// error passed through unchanged.
//
// Plain value; any thread.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "data/backend/BackendError.h"

namespace Accounts {

struct PlayFabAuthResult {
    std::optional<InGameData::BackendError> Error;

    static PlayFabAuthResult Ok() { return {}; }
    static PlayFabAuthResult Failed(InGameData::BackendError error) { return {std::move(error)}; }

    bool Success() const { return !Error.has_value(); }
    // "Success", or "Error <code> (<name>): <message>" for the logs.
    std::string ToString() const;
};

}  // namespace Accounts
