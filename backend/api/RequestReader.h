// RequestReader: typed, tolerant reads of a request body's members, collecting every problem.
//
// PlayFab clients send optional members absent (Node) or as null (C++), so null and absent are
// the same here. A member of the wrong type is remembered as a per-field message and the read
// returns nullopt; Error() then gives one InvalidParams error listing every bad field (the
// envelope's errorDetails). Unknown members are ignored. One reader per request, one thread.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/core/CoreError.h"

namespace Backend::Api {

class RequestReader {
public:
    explicit RequestReader(const nlohmann::json& body) : body(body) {}

    std::optional<std::string> String(std::string_view field);
    // Absent, null and "" all count as missing.
    std::string RequiredString(std::string_view field);
    std::optional<bool> Bool(std::string_view field);
    bool BoolOr(std::string_view field, bool fallback) { return Bool(field).value_or(fallback); }
    std::optional<int32_t> Int32(std::string_view field);
    std::optional<uint32_t> UInt32(std::string_view field);
    std::optional<std::vector<std::string>> StringArray(std::string_view field);
    // A map whose values may be null (UpdateUserData.Data: null deletes the key).
    std::optional<std::map<std::string, std::optional<std::string>>> NullableStringMap(std::string_view field);
    // The member as it is (any JSON type); nullptr when absent or null.
    const nlohmann::json* Raw(std::string_view field) const;
    // An object member; nullptr when absent or null (a non-object is noted as a bad field).
    const nlohmann::json* Object(std::string_view field);

    // Notes a problem with a field (validation beyond types).
    void Fail(std::string_view field, std::string message);
    bool Ok() const { return problems.empty(); }
    // InvalidParams with every noted problem. Precondition: !Ok().
    CoreError Error() const;

private:
    const nlohmann::json& body;
    std::map<std::string, std::vector<std::string>> problems;
};

}  // namespace Backend::Api
