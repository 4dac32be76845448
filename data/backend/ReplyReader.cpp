/*
 * Sorts a raw reply into a result or a BackendError in two stages. Read judges delivery, then JSON
 * syntax, then the envelope's code, error and data members, and hands out data only when they all
 * agree. CloudScriptError looks inside such data, because a script can fail although the call that
 * ran it succeeded. Both fill gaps, so an error's name and message are never empty.
 */
#include "data/backend/ReplyReader.h"

namespace InGameData {

namespace {

using Json = nlohmann::json;

BackendError ConnectionError(std::string message, int httpStatus) {
    BackendError error;
    error.ErrorMessage = std::move(message);
    error.Error = BackendError::ConnectionErrorCode;
    error.ErrorName = "ConnectionError";
    error.HttpStatus = httpStatus;
    return error;
}

std::string Text(const Json& body, const char* name) {
    auto it = body.find(name);
    return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Floats and quoted numbers count as missing: a code sent as "200" in quotes yields the fallback.
int Number(const Json& body, const char* name, int fallback) {
    auto it = body.find(name);
    return it != body.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

// Codes of the cloud-function error names the server uses; others keep the generic code.
int CloudErrorCode(const std::string& name) {
    if (name == "CloudScriptNotFound") return 1136;
    if (name == "JavascriptException") return 1099;
    if (name == "CloudScriptFunctionArgumentSizeExceeded") return 1208;
    return BackendError::InvalidResponseCode;
}

}  // namespace

std::variant<Json, BackendError> ReplyReader::Read(const TransportReply& reply) {
    if (!reply.Delivered)
        return ConnectionError(reply.FailureMessage.empty() ? "The backend could not be reached" : reply.FailureMessage,
                               503);
    // The false argument turns parse exceptions off; malformed text comes back as a discarded
    // value, caught by the next check.
    Json body = Json::parse(reply.Body, nullptr, false);
    if (body.is_discarded() || !body.is_object())
        return ConnectionError("The backend's reply is not JSON (HTTP " + std::to_string(reply.HttpStatus) + ")",
                               reply.HttpStatus);
    // Presence alone counts, so even a null error member rules out success.
    bool hasError = body.contains("error");
    auto data = body.find("data");
    if (!hasError && Number(body, "code", 0) == 200 && data != body.end() && data->is_object()) return *data;

    BackendError error;
    // The body's code wins over the transport's: HTTP 200 carrying code 400 is reported as 400.
    error.HttpStatus = Number(body, "code", reply.HttpStatus);
    error.ErrorName = Text(body, "error");
    error.Error = Number(body, "errorCode", BackendError::InvalidResponseCode);
    error.ErrorMessage = Text(body, "errorMessage");
    // Must precede the message, which quotes the name: a bare {"code":200} becomes InvalidResponse
    // in both.
    if (error.ErrorName.empty()) error.ErrorName = "InvalidResponse";
    if (error.ErrorMessage.empty()) error.ErrorMessage = "The backend answered with an error (" + error.ErrorName + ")";
    if (auto details = body.find("errorDetails"); details != body.end() && details->is_object())
        error.ErrorDetails = *details;
    return error;
}

std::optional<BackendError> ReplyReader::CloudScriptError(const Json& data) {
    auto it = data.find("Error");
    if (it == data.end() || !it->is_object()) return std::nullopt;
    BackendError error;
    error.ErrorName = Text(*it, "Error");
    error.ErrorMessage = Text(*it, "Message");
    if (error.ErrorName.empty()) error.ErrorName = "CloudScriptError";
    if (error.ErrorMessage.empty()) error.ErrorMessage = error.ErrorName;
    error.Error = CloudErrorCode(error.ErrorName);
    // Read releases data only for code 200, so the call itself succeeded even though the script
    // failed.
    error.HttpStatus = 200;
    if (auto stack = it->find("StackTrace"); stack != it->end() && stack->is_string() && !stack->get<std::string>().empty())
        error.ErrorDetails = {{"StackTrace", *stack}};
    return error;
}

}  // namespace InGameData
