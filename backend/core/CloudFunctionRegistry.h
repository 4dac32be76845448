// CloudFunctionRegistry: the native functions ExecuteCloudScript can run, by FunctionName.
//
// Families register their functions while the backend is assembled (before the first request);
// afterwards the registry is only read, from any number of threads. A function reports its own
// failure by returning a CoreError: ExecuteCloudScript then answers with a success envelope
// whose result carries an Error record, as hosted scripts that throw do.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/core/Result.h"

namespace Backend {

struct BackendServices;

struct CloudLogEntry {
    std::string Level;  // "Debug", "Info" or "Error"
    std::string Message;
    nlohmann::json Data;  // null: none
};

// What a running function may use. Valid for the duration of the call only.
struct CloudFunctionContext {
    const std::string& PlayFabId;  // the player the function runs for
    BackendServices& Services;
    std::vector<CloudLogEntry>& Logs;  // becomes the result's Logs
};

// `parameter` is the request's FunctionParameter (null when absent). The returned value becomes
// FunctionResult (null: the function returned nothing).
using CloudFunction = std::function<Result<nlohmann::json>(CloudFunctionContext& context, const nlohmann::json& parameter)>;

class CloudFunctionRegistry {
public:
    // Precondition: no function with this name is registered yet.
    void Register(std::string name, CloudFunction function);
    // nullptr when unknown. Names are case-sensitive.
    const CloudFunction* Find(std::string_view name) const;
    std::vector<std::string> Names() const;

private:
    std::map<std::string, CloudFunction, std::less<>> functions;
};

}  // namespace Backend
