/*
 * Reads typed fields from a JSON object and gathers problems under each field's path instead of
 * stopping at the first. A getter that finds a wrong value records it and returns an empty or
 * default one, so callers must look at the problems before using the values. The getters go
 * through Raw, which notes each field asked for; FailUnknownFields compares against those notes
 * and so has to be called after all reads. ProblemsToError turns the result into one error.
 */
#include "backend/core/economy/DocumentReader.h"

#include <algorithm>
#include <limits>

namespace Backend::Economy {

DocumentReader::DocumentReader(const nlohmann::json& node, std::string path, DocumentProblems& problems)
    : node(node), path(std::move(path)), problems(problems) {
    // Uses this->path because the parameter of the same name has been moved from.
    if (!node.is_object()) problems[this->path.empty() ? "body" : this->path].push_back("must be an object");
}

// A reader at Bundle turns the field BundledItems into Bundle.BundledItems; a reader with an empty
// path uses the bare name.
std::string DocumentReader::PathOf(std::string_view field) const {
    return path.empty() ? std::string(field) : path + "." + std::string(field);
}

void DocumentReader::Fail(std::string_view field, std::string message) {
    problems[PathOf(field)].push_back(std::move(message));
}

const nlohmann::json* DocumentReader::Raw(std::string_view field) const {
    // Noted even when the field is missing or null, both of which come back as nullptr.
    asked.emplace_back(field);
    if (!node.is_object()) return nullptr;
    auto it = node.find(field);
    if (it == node.end()) return nullptr;
    const nlohmann::json& value = *it;
    return value.is_null() ? nullptr : &value;
}

void DocumentReader::FailUnknownFields(std::initializer_list<std::string_view> alsoKnown) {
    if (!node.is_object()) return;
    for (const auto& [key, value] : node.items()) {
        bool known = std::find(asked.begin(), asked.end(), key) != asked.end();
        for (std::string_view name : alsoKnown) known = known || name == key;
        if (!known) Fail(key, "is not a known field");
    }
}

std::string DocumentReader::String(std::string_view field) {
    const nlohmann::json* value = Raw(field);
    if (!value) return {};
    if (!value->is_string()) {
        Fail(field, "must be a string");
        return {};
    }
    return value->get<std::string>();
}

std::string DocumentReader::RequiredString(std::string_view field) {
    std::string value = String(field);
    // An empty string counts as missing. The lookup avoids a second message: a number here has
    // already been reported as not being a string.
    if (value.empty() && !problems.contains(PathOf(field))) Fail(field, "is required");
    return value;
}

bool DocumentReader::Bool(std::string_view field) {
    const nlohmann::json* value = Raw(field);
    if (!value) return false;
    if (!value->is_boolean()) {
        Fail(field, "must be true or false");
        return false;
    }
    return value->get<bool>();
}

std::optional<int64_t> DocumentReader::Integer(std::string_view field, int64_t min, int64_t max) {
    const nlohmann::json* value = Raw(field);
    if (!value) return std::nullopt;
    int64_t number = 0;
    // Tested first because is_number_integer is also true for unsigned values. Read as int64_t, a
    // value such as 9223372036854775808 would not fit, so it is refused here. A float such as 1.0
    // is not accepted as an integer.
    if (value->is_number_unsigned()) {
        uint64_t u = value->get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
            Fail(field, "is out of range");
            return std::nullopt;
        }
        number = static_cast<int64_t>(u);
    } else if (value->is_number_integer()) {
        number = value->get<int64_t>();
    } else {
        Fail(field, "must be an integer");
        return std::nullopt;
    }
    if (number < min || number > max) {
        Fail(field, "must be within " + std::to_string(min) + "…" + std::to_string(max));
        return std::nullopt;
    }
    return number;
}

std::vector<std::string> DocumentReader::StringList(std::string_view field) {
    std::vector<std::string> list;
    const nlohmann::json* value = Raw(field);
    if (!value) return list;
    if (!value->is_array()) {
        Fail(field, "must be an array of strings");
        return list;
    }
    for (const auto& element : *value) {
        if (!element.is_string()) {
            Fail(field, "must be an array of strings");
            // One wrong element discards the whole list, including strings already read.
            return {};
        }
        list.push_back(element.get<std::string>());
    }
    return list;
}

CurrencyAmounts DocumentReader::Amounts(std::string_view field) {
    CurrencyAmounts amounts;
    const nlohmann::json* value = Raw(field);
    if (!value) return amounts;
    if (!value->is_object()) {
        Fail(field, "must be an object of currency code → amount");
        return amounts;
    }
    for (auto it = value->begin(); it != value->end(); ++it) {
        const nlohmann::json& amount = it.value();
        // Negative values are ruled out first, so the unsigned read below cannot wrap. 4294967296
        // then fails the upper limit. A bad amount is reported and skipped while the others are
        // still read.
        bool ok = amount.is_number_unsigned() || (amount.is_number_integer() && amount.get<int64_t>() >= 0);
        if (!ok || amount.get<uint64_t>() > std::numeric_limits<uint32_t>::max()) {
            Fail(field, "amount of " + it.key() + " must be an integer within 0…4294967295");
            continue;
        }
        amounts[it.key()] = amount.get<uint32_t>();
    }
    return amounts;
}

CoreError ProblemsToError(const DocumentProblems& problems) {
    CoreError error(ErrorKind::InvalidParams, "Invalid input parameters");
    error.Details = problems;
    // The first problem in the message too: content import shows only the message.
    if (!problems.empty() && !problems.begin()->second.empty())
        error.Message += ": " + problems.begin()->first + " " + problems.begin()->second.front();
    return error;
}

// The length is counted in bytes. Reading them as unsigned char keeps UTF-8 bytes from 0x80 up
// from turning negative and being taken for control characters.
bool IsValidContentId(std::string_view id) {
    if (id.empty() || id.size() > 128) return false;
    for (unsigned char c : id)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

}  // namespace Backend::Economy
