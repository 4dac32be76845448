// RecordResult: the outcome of reading a record from JSON text, a value or an error.
//
// Readers in this layer never throw: a document that is not JSON, a value of the wrong type or a
// malformed date comes back as an error whose message names the document and the JSON path, so a
// designer can find the offending value. Plain value type, safe on any thread.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace InGameData {

enum class RecordErrorKind {
    InvalidJson,      // the text does not parse as JSON
    WrongType,        // a value has the wrong JSON type (or the document is not an object)
    OutOfRange,       // a number does not fit the field's type
    InvalidDate,      // a date field is not "yyyyMMddHHmm"
    MissingDocument,  // a required title-data key is absent
};

struct RecordError {
    RecordErrorKind Kind = RecordErrorKind::InvalidJson;
    std::string Message;
};

template <class T>
class RecordResult {
public:
    RecordResult(T value) : value(std::move(value)) {}  // NOLINT: implicit on purpose, like a return value
    RecordResult(RecordError error) : error(std::move(error)) {}  // NOLINT

    bool Ok() const { return value.has_value(); }
    explicit operator bool() const { return Ok(); }
    // Preconditions: Ok() for Value(), !Ok() for Error().
    T& Value() & { return *value; }
    const T& Value() const& { return *value; }
    T&& Value() && { return std::move(*value); }
    const RecordError& Error() const { return error; }

private:
    std::optional<T> value;
    RecordError error;
};

}  // namespace InGameData
