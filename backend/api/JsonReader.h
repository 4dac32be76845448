// JsonReader: parses a request body into nlohmann::json, the same document nlohmann's own
// parser builds, several times faster on the long strings saves are made of.
//
// nlohmann's lexer handles a string one character at a time (two appends each, for its error
// messages); a 20 KiB save then took as long to parse as its database transaction. This reader
// copies runs of plain characters at once and checks UTF-8 a sequence at a time.
//
// Accepts exactly RFC 8259 JSON, as nlohmann does: one value with optional surrounding
// whitespace (and a leading UTF-8 byte-order mark), strings of valid UTF-8 without raw control
// characters, \u escapes with paired surrogates, numbers as nlohmann types them (unsigned,
// signed, or double when there is a fraction, an exponent or no 64-bit integer holds them; a
// double that overflows is an error). A repeated object key keeps its last value. At most
// `maxDepth` arrays and objects may be nested. Stateless and thread-safe.
#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

namespace Backend::Api {

enum class JsonReadFailure { None, Invalid, TooDeep };

class JsonReader {
public:
    // The document, or null with `failure` set.
    static nlohmann::json Parse(std::string_view text, int maxDepth, JsonReadFailure& failure);
};

}  // namespace Backend::Api
