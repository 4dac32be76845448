// RecordJson: reads and writes the records of this folder as JSON, by field name.
//
// Every record lists its fields once, in the saved key order, through a static
// `VisitFields(self, visitor)`; this class supplies the two visitors. Writing emits every field in
// that order (an absent optional record is left out). Reading ignores unknown keys, leaves absent
// keys (and null strings, lists and records) at the fresh-record default, and stops at the first
// wrong value with an error naming the document and the JSON path, e.g.
//   goh: /goh/3/timeOpen: "2024x" is not a yyyyMMddHHmm date
// Nothing throws out of this API. Stateless; any thread.
//
// Floats are written in their shortest decimal form, so write(read(text)) reproduces canonical
// text exactly.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/records/DateSerializer.h"
#include "data/records/RecordResult.h"

namespace InGameData {

namespace RecordJsonDetail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
concept Record = std::is_class_v<T> && !IsVector<T>::value && !IsOptional<T>::value &&
                 !std::is_same_v<T, std::string>;

// Collects the first error of one read.
class ReadContext {
public:
    explicit ReadContext(std::string_view document) : document(document) {}
    bool Failed() const { return error.has_value(); }
    void Fail(RecordErrorKind kind, const std::string& path, const nlohmann::json& value, std::string_view expected);
    std::optional<RecordError> TakeError() { return std::move(error); }
    std::string_view Document() const { return document; }

private:
    std::string_view document;
    std::optional<RecordError> error;
};

void ReadValue(const nlohmann::json& json, int& out, const std::string& path, ReadContext& context);
void ReadValue(const nlohmann::json& json, uint64_t& out, const std::string& path, ReadContext& context);
void ReadValue(const nlohmann::json& json, float& out, const std::string& path, ReadContext& context);
void ReadValue(const nlohmann::json& json, double& out, const std::string& path, ReadContext& context);
void ReadValue(const nlohmann::json& json, bool& out, const std::string& path, ReadContext& context);
void ReadValue(const nlohmann::json& json, std::string& out, const std::string& path, ReadContext& context);
template <class T>
void ReadValue(const nlohmann::json& json, std::vector<T>& out, const std::string& path, ReadContext& context);
template <class T>
void ReadValue(const nlohmann::json& json, std::optional<T>& out, const std::string& path, ReadContext& context);
template <Record T>
void ReadValue(const nlohmann::json& json, T& out, const std::string& path, ReadContext& context);

class ReadVisitor {
public:
    ReadVisitor(const nlohmann::json& object, const std::string& path, ReadContext& context)
        : object(object), path(path), context(context) {}

    template <class T>
    void Field(std::string_view name, T& value) {
        if (context.Failed()) return;
        const auto it = object.find(name);
        if (it == object.end()) return;
        ReadValue(*it, value, path + "/" + std::string(name), context);
    }

    void Date(std::string_view name, std::string& value) {
        Field(name, value);
        if (context.Failed() || value.empty() || DateSerializer::IsDate(value)) return;
        context.Fail(RecordErrorKind::InvalidDate, path + "/" + std::string(name), nlohmann::json(value),
                     "a yyyyMMddHHmm date");
    }

    void Fixed(std::string_view, int) {}  // written only

private:
    const nlohmann::json& object;
    const std::string& path;
    ReadContext& context;
};

template <class T>
void ReadValue(const nlohmann::json& json, std::vector<T>& out, const std::string& path, ReadContext& context) {
    if (json.is_null()) return;
    if (!json.is_array()) return context.Fail(RecordErrorKind::WrongType, path, json, "an array");
    std::vector<T> items;
    items.reserve(json.size());
    for (size_t i = 0; i < json.size(); ++i) {
        T item{};
        ReadValue(json[i], item, path + "/" + std::to_string(i), context);
        if (context.Failed()) return;
        items.push_back(std::move(item));
    }
    out = std::move(items);
}

template <class T>
void ReadValue(const nlohmann::json& json, std::optional<T>& out, const std::string& path, ReadContext& context) {
    if (json.is_null()) return;
    T value{};
    ReadValue(json, value, path, context);
    if (!context.Failed()) out = std::move(value);
}

template <Record T>
void ReadValue(const nlohmann::json& json, T& out, const std::string& path, ReadContext& context) {
    if (json.is_null()) return;
    if (!json.is_object()) return context.Fail(RecordErrorKind::WrongType, path, json, "an object");
    ReadVisitor visitor(json, path, context);
    T::VisitFields(out, visitor);
}

nlohmann::ordered_json WriteValue(int value);
nlohmann::ordered_json WriteValue(uint64_t value);
nlohmann::ordered_json WriteValue(float value);
nlohmann::ordered_json WriteValue(double value);
nlohmann::ordered_json WriteValue(bool value);
nlohmann::ordered_json WriteValue(const std::string& value);
template <class T>
nlohmann::ordered_json WriteValue(const std::vector<T>& values);
template <Record T>
nlohmann::ordered_json WriteValue(const T& record);

class WriteVisitor {
public:
    explicit WriteVisitor(nlohmann::ordered_json& object) : object(object) {}

    template <class T>
    void Field(std::string_view name, const T& value) {
        if constexpr (IsOptional<T>::value) {
            if (value) object[std::string(name)] = WriteValue(*value);
        } else {
            object[std::string(name)] = WriteValue(value);
        }
    }
    void Date(std::string_view name, const std::string& value) { Field(name, value); }
    void Fixed(std::string_view name, int value) { object[std::string(name)] = value; }

private:
    nlohmann::ordered_json& object;
};

template <class T>
nlohmann::ordered_json WriteValue(const std::vector<T>& values) {
    auto array = nlohmann::ordered_json::array();
    for (const auto& value : values) array.push_back(WriteValue(value));
    return array;
}

template <Record T>
nlohmann::ordered_json WriteValue(const T& record) {
    auto object = nlohmann::ordered_json::object();
    WriteVisitor visitor(object);
    T::VisitFields(record, visitor);
    return object;
}

// Collects the keys of a document that no field reads and the fields it lacks (an absent
// std::optional field is not missing).
struct KeyProblem {
    std::string Path;
    std::string Message;
};

template <class T>
void CheckKeysOf(const nlohmann::json& json, const std::string& path, std::vector<KeyProblem>& problems);

// The known key closest to `key` when a slip of the keyboard can explain it ("timeOpne").
std::string ClosestKey(std::string_view key, const std::vector<std::string_view>& known);

class KeyVisitor {
public:
    KeyVisitor(const nlohmann::json& object, const std::string& path, std::vector<KeyProblem>& problems)
        : object(object), path(path), problems(problems) {}

    template <class T>
    void Field(std::string_view name, T&) {
        known.push_back(name);
        const auto it = object.find(name);
        const std::string fieldPath = path + "/" + std::string(name);
        if (it == object.end()) {
            if constexpr (!IsOptional<T>::value)
                problems.push_back({fieldPath, "missing (the game would read it as " + DefaultText<T>() + ")"});
            return;
        }
        CheckKeysOf<T>(*it, fieldPath, problems);
    }
    void Date(std::string_view name, std::string& value) { Field(name, value); }
    void Fixed(std::string_view name, int) { known.push_back(name); }

    // The keys of the object that no field named.
    void ReportUnknown() {
        for (const auto& [key, value] : object.items()) {
            if (std::find(known.begin(), known.end(), key) != known.end()) continue;
            const std::string closest = ClosestKey(key, known);
            problems.push_back({path + "/" + key, closest.empty() ? "unknown key (the game ignores it)"
                                                                  : "unknown key (the game ignores it); did you mean \"" +
                                                                        closest + "\"?"});
        }
    }

private:
    template <class T>
    static std::string DefaultText() {
        if constexpr (std::is_same_v<T, std::string>) return "an empty text";
        else if constexpr (IsVector<T>::value) return "an empty list";
        else if constexpr (std::is_same_v<T, bool>) return "false";
        else if constexpr (std::is_arithmetic_v<T>) return "0";
        else return "its default";
    }

    const nlohmann::json& object;
    const std::string& path;
    std::vector<KeyProblem>& problems;
    std::vector<std::string_view> known;
};

template <class T>
void CheckKeysOf(const nlohmann::json& json, const std::string& path, std::vector<KeyProblem>& problems) {
    if constexpr (IsOptional<T>::value) {
        CheckKeysOf<typename T::value_type>(json, path, problems);
    } else if constexpr (IsVector<T>::value) {
        if (!json.is_array()) return;
        for (size_t i = 0; i < json.size(); ++i)
            CheckKeysOf<typename T::value_type>(json[i], path + "/" + std::to_string(i), problems);
    } else if constexpr (Record<T>) {
        if (!json.is_object()) return;
        T record{};
        KeyVisitor visitor(json, path, problems);
        T::VisitFields(record, visitor);
        visitor.ReportUnknown();
    }
}

}  // namespace RecordJsonDetail

class RecordJson {
public:
    // Parses JSON text; the error names the document and the parser's position.
    static std::optional<nlohmann::json> Parse(std::string_view text, std::string_view document, RecordError& error);
    // Why `text` is not JSON, where the parser stopped: "line 3, column 14: syntax error while
    // parsing object key - …"; empty when it is JSON.
    static std::string SyntaxError(std::string_view text);

    // `path` is the JSON pointer of `value` inside its document ("" for the document itself).
    template <class T>
    static RecordResult<T> FromJson(const nlohmann::json& value, std::string_view document,
                                    const std::string& path = "") {
        RecordJsonDetail::ReadContext context(document);
        if (!value.is_object()) context.Fail(RecordErrorKind::WrongType, path, value, "an object");
        T record{};
        if (!context.Failed()) RecordJsonDetail::ReadValue(value, record, path, context);
        if (auto error = context.TakeError()) return std::move(*error);
        return record;
    }

    template <class T>
    static RecordResult<T> Read(std::string_view text, std::string_view document) {
        RecordError error;
        const auto json = Parse(text, document, error);
        if (!json) return error;
        return FromJson<T>(*json, document);
    }

    // Keys that no field of T reads and fields of T the document lacks, each with its JSON
    // pointer. Reading accepts both (the first ignored, the second at its default); content
    // checks report them.
    template <class T>
    static std::vector<RecordJsonDetail::KeyProblem> CheckKeys(const nlohmann::json& value, const std::string& path = "") {
        std::vector<RecordJsonDetail::KeyProblem> problems;
        RecordJsonDetail::CheckKeysOf<T>(value, path, problems);
        return problems;
    }

    template <class T>
    static nlohmann::ordered_json ToJson(const T& record) {
        return RecordJsonDetail::WriteValue(record);
    }

    // Compact text, no indentation: the form saved to the backend. Invalid UTF-8 in a string is
    // replaced rather than thrown, so a write never fails.
    template <class T>
    static std::string Write(const T& record) {
        return ToJson(record).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    }
};

}  // namespace InGameData
