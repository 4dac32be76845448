// ReplyReader: turns a transport reply into the result's "data" object or a BackendError,
// classifying it as the official SDKs do (success iff the body's code is 200 with a data member
// and no error member; anything that is not JSON is a connection-class error).
//
// Pure functions, any thread.
#pragma once

#include <optional>
#include <variant>

#include <nlohmann/json.hpp>

#include "data/backend/BackendError.h"
#include "data/backend/IBackendTransport.h"

namespace InGameData {

class ReplyReader {
public:
    // The "data" member on success, else the error.
    static std::variant<nlohmann::json, BackendError> Read(const TransportReply& reply);
    // An ExecuteCloudScript data object whose Error member is set, as the error it stands for.
    static std::optional<BackendError> CloudScriptError(const nlohmann::json& data);
};

}  // namespace InGameData
