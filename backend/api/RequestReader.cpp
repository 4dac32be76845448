/*
 * Reads members of a JSON body as typed values and gathers the problems by field. The typed
 * readers get their member through Raw, which folds null into absent, and report a wrong type
 * through Fail. A value of the wrong type therefore looks like an absent one to the caller, so
 * Ok() has to be checked before the values are relied on. The body is held by reference and must
 * outlive the reader.
 */
#include "backend/api/RequestReader.h"

#include <limits>

namespace Backend::Api {

const nlohmann::json* RequestReader::Raw(std::string_view field) const {
    if (!body.is_object()) return nullptr;
    auto it = body.find(field);
    if (it == body.end() || it->is_null()) return nullptr;
    return &*it;
}

void RequestReader::Fail(std::string_view field, std::string message) {
    problems[std::string(field)].push_back(std::move(message));
}

CoreError RequestReader::Error() const {
    CoreError error(ErrorKind::InvalidParams, "Invalid input parameters");
    error.Details = problems;
    return error;
}

std::optional<std::string> RequestReader::String(std::string_view field) {
    const nlohmann::json* value = Raw(field);
    if (!value) return std::nullopt;
    if (!value->is_string()) {
        Fail(field, "must be a string");
        return std::nullopt;
    }
    return value->get<std::string>();
}

std::string RequestReader::RequiredString(std::string_view field) {
    std::optional<std::string> value = String(field);
    if (!value) {
        // String has already noted a wrong type, so this speaks up only for an absent or null
        // member: 5 gives "must be a string" and nothing more.
        if (!Raw(field)) Fail(field, "is required");
        return {};
    }
    if (value->empty()) Fail(field, "is required");
    return *value;
}

// BoolOr returns its fallback for a wrong type too, but the problem noted here still makes Ok()
// false.
std::optional<bool> RequestReader::Bool(std::string_view field) {
    const nlohmann::json* value = Raw(field);
    if (!value) return std::nullopt;
    if (!value->is_boolean()) {
        Fail(field, "must be true or false");
        return std::nullopt;
    }
    return value->get<bool>();
}

std::optional<int32_t> RequestReader::Int32(std::string_view field) {
    const nlohmann::json* value = Raw(field);
    if (!value) return std::nullopt;
    // A number with a fraction or exponent is a double, so even 5.0 is refused.
    if (value->is_number_integer()) {
        // Unsigned values above INT64_MAX read as negative through get<int64_t>; check both forms.
        if (value->is_number_unsigned() && value->get<uint64_t>() > uint64_t{std::numeric_limits<int32_t>::max()}) {
            // 18446744073709551615 would otherwise turn into -1 and pass the range test below.
            Fail(field, "must be a 32-bit integer");
            return std::nullopt;
        }
        int64_t v = value->get<int64_t>();
        if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())
            return static_cast<int32_t>(v);
    }
    Fail(field, "must be a 32-bit integer");
    return std::nullopt;
}

std::optional<uint32_t> RequestReader::UInt32(std::string_view field) {
    const nlohmann::json* value = Raw(field);
    if (!value) return std::nullopt;
    if (value->is_number_unsigned() && value->get<uint64_t>() <= std::numeric_limits<uint32_t>::max())
        return static_cast<uint32_t>(value->get<uint64_t>());
    // Covers a body whose non-negative number is stored as signed, for example one built in code
    // from an int.
    if (value->is_number_integer() && !value->is_number_unsigned()) {
        int64_t v = value->get<int64_t>();
        if (v >= 0 && v <= std::numeric_limits<uint32_t>::max()) return static_cast<uint32_t>(v);
    }
    Fail(field, "must be an unsigned 32-bit integer");
    return std::nullopt;
}

std::optional<std::vector<std::string>> RequestReader::StringArray(std::string_view field) {
    const nlohmann::json* value = Raw(field);
    if (!value) return std::nullopt;
    if (!value->is_array()) {
        Fail(field, "must be an array of strings");
        return std::nullopt;
    }
    std::vector<std::string> items;
    items.reserve(value->size());
    for (const auto& item : *value) {
        // One bad item discards the whole list, so callers do not see a partial one.
        if (!item.is_string()) {
            Fail(field, "must be an array of strings");
            return std::nullopt;
        }
        items.push_back(item.get<std::string>());
    }
    return items;
}

// The outer nullopt means the field is absent, null or malformed; an inner nullopt is a key whose
// value was null.
std::optional<std::map<std::string, std::optional<std::string>>> RequestReader::NullableStringMap(
    std::string_view field) {
    const nlohmann::json* value = Raw(field);
    if (!value) return std::nullopt;
    if (!value->is_object()) {
        Fail(field, "must be an object of strings");
        return std::nullopt;
    }
    std::map<std::string, std::optional<std::string>> items;
    for (auto it = value->begin(); it != value->end(); ++it) {
        if (it->is_null()) {
            items.emplace(it.key(), std::nullopt);
        } else if (it->is_string()) {
            items.emplace(it.key(), it->get<std::string>());
        } else {
            Fail(field, "values must be strings or null");
            return std::nullopt;
        }
    }
    return items;
}

// The pointer leads into the body and is good only while the body lives unchanged.
const nlohmann::json* RequestReader::Object(std::string_view field) {
    const nlohmann::json* value = Raw(field);
    if (!value) return nullptr;
    if (!value->is_object()) {
        Fail(field, "must be an object");
        return nullptr;
    }
    return value;
}

}  // namespace Backend::Api
