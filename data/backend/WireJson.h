// WireJson: maps the client's request and result records to and from the backend's JSON by
// member name (the C++ member is named exactly as the wire member).
//
// Writing leaves out what the wire treats as absent — empty strings, lists and maps, unset
// optionals, null JSON — and always writes plain numbers and flags (zero is a value there).
// Reading tolerates absent, null and mistyped members: they keep the record's default, so a
// reply from a newer or older server never throws. Pure functions, any thread.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

namespace InGameData::Wire {

using Json = nlohmann::json;

template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <typename T>
struct IsVector : std::false_type {};
template <typename T>
struct IsVector<std::vector<T>> : std::true_type {};
template <typename T>
struct IsMap : std::false_type {};
template <typename T>
struct IsMap<std::map<std::string, T>> : std::true_type {};

template <typename T>
bool IsAbsent(const T& value) {
    if constexpr (std::is_same_v<T, std::string> || IsVector<T>::value || IsMap<T>::value) return value.empty();
    else if constexpr (std::is_same_v<T, Json>) return value.is_null();
    else if constexpr (IsOptional<T>::value) return !value.has_value();
    else return false;
}

template <typename T>
Json ToJson(const T& value) {
    if constexpr (std::is_same_v<T, std::string> || std::is_arithmetic_v<T> || std::is_same_v<T, Json>) {
        return Json(value);
    } else if constexpr (IsOptional<T>::value) {
        return value ? ToJson(*value) : Json();
    } else if constexpr (IsVector<T>::value) {
        Json array = Json::array();
        for (const auto& item : value) array.push_back(ToJson(item));
        return array;
    } else if constexpr (IsMap<T>::value) {
        Json object = Json::object();
        for (const auto& [key, item] : value) object[key] = ToJson(item);
        return object;
    } else {
        Json object = Json::object();
        to_json(object, value);  // a record, found by argument-dependent lookup
        return object;
    }
}

// True when `source` had the right type and was taken; otherwise `out` is left as it was.
template <typename T>
bool FromJson(const Json& source, T& out) {
    if constexpr (std::is_same_v<T, Json>) {
        out = source;
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!source.is_string()) return false;
        out = source.get<std::string>();
        return true;
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!source.is_boolean()) return false;
        out = source.get<bool>();
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        if (source.is_number_integer() || source.is_number_unsigned()) out = source.get<T>();
        else if (source.is_number_float()) out = static_cast<T>(source.get<double>());
        else return false;
        return true;
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!source.is_number()) return false;
        out = source.get<T>();
        return true;
    } else if constexpr (IsOptional<T>::value) {
        typename T::value_type inner{};
        if (source.is_null() || !FromJson(source, inner)) return false;
        out = std::move(inner);
        return true;
    } else if constexpr (IsVector<T>::value) {
        if (!source.is_array()) return false;
        out.clear();
        for (const Json& item : source) {
            typename T::value_type value{};
            FromJson(item, value);
            out.push_back(std::move(value));
        }
        return true;
    } else if constexpr (IsMap<T>::value) {
        if (!source.is_object()) return false;
        out.clear();
        for (auto it = source.begin(); it != source.end(); ++it) {
            typename T::mapped_type value{};
            FromJson(it.value(), value);
            out.emplace(it.key(), std::move(value));
        }
        return true;
    } else {
        if (!source.is_object()) return false;
        from_json(source, out);
        return true;
    }
}

template <typename T>
void WriteMember(Json& object, const char* name, const T& value) {
    if (!IsAbsent(value)) object[name] = ToJson(value);
}

template <typename T>
void ReadMember(const Json& object, const char* name, T& value) {
    auto it = object.find(name);
    if (it != object.end() && !it->is_null()) FromJson(*it, value);
}

}  // namespace InGameData::Wire

#define UMBRAK_WIRE_WRITE_MEMBER(member) ::InGameData::Wire::WriteMember(json, #member, record.member);
#define UMBRAK_WIRE_READ_MEMBER(member) ::InGameData::Wire::ReadMember(json, #member, record.member);

// Declares the JSON mapping of a record; place it in the record's namespace after the struct.
#define UMBRAK_WIRE_RECORD(Type, ...)                                                              \
    inline void to_json(nlohmann::json& json, const Type& record) {                                \
        if (!json.is_object()) json = nlohmann::json::object();                                    \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(UMBRAK_WIRE_WRITE_MEMBER, __VA_ARGS__))           \
    }                                                                                              \
    inline void from_json(const nlohmann::json& json, Type& record) {                              \
        if (!json.is_object()) return;                                                             \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(UMBRAK_WIRE_READ_MEMBER, __VA_ARGS__))            \
    }
