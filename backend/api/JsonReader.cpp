/*
 * Parses JSON text by recursive descent, with one cursor, p, moving forward over the caller's
 * buffer. Document skips a byte-order mark and drives Value, which picks a parser from the first
 * character; Object and Array call back into Value for what they hold. On success a parser leaves
 * p just after what it consumed. A false return travels straight up to Document without any
 * recovery, and Document turns it into a failure code.
 */
#include "backend/api/JsonReader.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace Backend::Api {

namespace {

using nlohmann::json;

class Reader {
public:
    Reader(std::string_view text, int maxDepth) : p(text.data()), end(text.data() + text.size()), maxDepth(maxDepth) {}

    // Succeeds only if one value fills the text, so "1 2" is Invalid. On failure the partly built
    // value is dropped and null is returned; since the text null also gives null, callers must
    // look at failure.
    json Document(JsonReadFailure& failure) {
        if (end - p >= 3 && static_cast<unsigned char>(p[0]) == 0xEF && static_cast<unsigned char>(p[1]) == 0xBB &&
            static_cast<unsigned char>(p[2]) == 0xBF)
            p += 3;
        json value;
        SkipSpace();
        bool ok = Value(value, 0);
        if (ok) {
            SkipSpace();
            ok = p == end;
        }
        failure = ok ? JsonReadFailure::None : tooDeep ? JsonReadFailure::TooDeep : JsonReadFailure::Invalid;
        return ok ? std::move(value) : json();
    }

private:
    void SkipSpace() {
        while (p < end && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t')) ++p;
    }

    bool Literal(std::string_view word) {
        if (static_cast<size_t>(end - p) < word.size() || std::string_view(p, word.size()) != word) return false;
        p += word.size();
        return true;
    }

    // Expects p on the first character of the value, with spaces already skipped. depth is the
    // number of arrays and objects already open around it.
    bool Value(json& out, int depth) {
        if (p == end) return false;
        switch (*p) {
            case '{': return Object(out, depth + 1);
            case '[': return Array(out, depth + 1);
            case '"': {
                std::string text;
                if (!String(text)) return false;
                out = std::move(text);
                return true;
            }
            // out is set before the word is checked; on a mismatch the false return makes Document
            // discard it.
            case 't': out = true; return Literal("true");
            case 'f': out = false; return Literal("false");
            case 'n': out = nullptr; return Literal("null");
            default: return Number(out);
        }
    }

    bool Object(json& out, int depth) {
        // Checked before descending, which bounds the recursion and so the call stack. With
        // maxDepth 2, [[1]] passes, while the third bracket of [[[1]]] sets tooDeep and fails.
        if (depth > maxDepth) {
            tooDeep = true;
            return false;
        }
        ++p;
        out = json::object();
        auto& members = *out.get_ptr<json::object_t*>();
        SkipSpace();
        if (p < end && *p == '}') {
            ++p;
            return true;
        }
        for (;;) {
            SkipSpace();
            std::string key;
            // A key is required here even after a comma, so {"a":1,} is refused.
            if (p == end || *p != '"' || !String(key)) return false;
            SkipSpace();
            if (p == end || *p != ':') return false;
            ++p;
            SkipSpace();
            json value;
            if (!Value(value, depth)) return false;
            members.insert_or_assign(std::move(key), std::move(value));
            SkipSpace();
            if (p == end) return false;
            if (*p == '}') {
                ++p;
                return true;
            }
            if (*p++ != ',') return false;
        }
    }

    bool Array(json& out, int depth) {
        if (depth > maxDepth) {
            tooDeep = true;
            return false;
        }
        ++p;
        out = json::array();
        auto& items = *out.get_ptr<json::array_t*>();
        SkipSpace();
        if (p < end && *p == ']') {
            ++p;
            return true;
        }
        for (;;) {
            SkipSpace();
            // The element is parsed in place, sparing a move. The reference from back() stays
            // valid because nested values go into their own containers, not into items. After a
            // trailing comma, as in [1,], Value meets the bracket and fails in Number.
            items.emplace_back();
            if (!Value(items.back(), depth)) return false;
            SkipSpace();
            if (p == end) return false;
            if (*p == ']') {
                ++p;
                return true;
            }
            if (*p++ != ',') return false;
        }
    }

    static int Hex(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    // Four hex digits after "\u"; -1 when malformed.
    long Unit() {
        if (end - p < 4) return -1;
        long value = 0;
        for (int i = 0; i < 4; ++i) {
            int digit = Hex(p[i]);
            if (digit < 0) return -1;
            value = value * 16 + digit;
        }
        p += 4;
        return value;
    }

    // Splits the code point into six-bit groups behind the lead byte: U+00E9 becomes 0xC3 0xA9. No
    // surrogates arrive here, since String has paired or refused them.
    static void AppendUtf8(std::string& out, uint32_t code) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    // Length of the well-formed UTF-8 sequence at p (first byte >= 0x80), 0 when malformed.
    size_t Utf8Sequence() const {
        // Reads past the end yield 0, which is no valid continuation byte, so a sequence cut off
        // by the end counts as malformed.
        auto at = [&](ptrdiff_t i) { return p + i < end ? static_cast<unsigned char>(p[i]) : 0u; };
        auto tail = [&](ptrdiff_t i) { return at(i) >= 0x80 && at(i) <= 0xBF; };
        unsigned lead = at(0);
        if (lead >= 0xC2 && lead <= 0xDF) return tail(1) ? 2 : 0;
        if (lead >= 0xE0 && lead <= 0xEF) {
            unsigned second = at(1);
            // The second byte's range is narrower for two leads: 0xE0 needs 0xA0 or more, or the
            // character would fit in two bytes; 0xED stops at 0x9F, since higher ones encode
            // surrogates.
            unsigned low = lead == 0xE0 ? 0xA0 : 0x80, high = lead == 0xED ? 0x9F : 0xBF;
            return second >= low && second <= high && tail(2) ? 3 : 0;
        }
        if (lead >= 0xF0 && lead <= 0xF4) {
            unsigned second = at(1);
            // Likewise 0xF0 followed by less than 0x90 would be an overlong form, and 0xF4
            // followed by more than 0x8F would pass U+10FFFF.
            unsigned low = lead == 0xF0 ? 0x90 : 0x80, high = lead == 0xF4 ? 0x8F : 0xBF;
            return second >= low && second <= high && tail(2) && tail(3) ? 4 : 0;
        }
        return 0;
    }

    bool String(std::string& out) {
        ++p;  // the opening quote
        for (;;) {
            // Plain ASCII is gathered as a run and appended in one go; a quote, a backslash, a
            // control character or a non-ASCII byte ends the run.
            const char* run = p;
            while (p < end) {
                unsigned char c = static_cast<unsigned char>(*p);
                if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
                ++p;
            }
            out.append(run, static_cast<size_t>(p - run));
            if (p == end) return false;
            unsigned char c = static_cast<unsigned char>(*p);
            if (c == '"') {
                ++p;
                return true;
            }
            if (c < 0x20) return false;
            if (c >= 0x80) {
                size_t length = Utf8Sequence();
                if (length == 0) return false;
                out.append(p, length);
                p += length;
                continue;
            }
            // A backslash.
            if (++p == end) return false;
            switch (*p++) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    long unit = Unit();
                    // A low surrogate may not come first; it is valid only right after a high one.
                    if (unit < 0 || (unit >= 0xDC00 && unit <= 0xDFFF)) return false;
                    uint32_t code = static_cast<uint32_t>(unit);
                    if (unit >= 0xD800 && unit <= 0xDBFF) {
                        if (end - p < 2 || p[0] != '\\' || p[1] != 'u') return false;
                        p += 2;
                        long low = Unit();
                        if (low < 0xDC00 || low > 0xDFFF) return false;
                        code = 0x10000 + ((static_cast<uint32_t>(unit) - 0xD800) << 10) + (static_cast<uint32_t>(low) - 0xDC00);
                    }
                    AppendUtf8(out, code);
                    break;
                }
                default: return false;
            }
        }
    }

    bool Digits() {
        const char* start = p;
        while (p < end && *p >= '0' && *p <= '9') ++p;
        return p > start;
    }

    bool Number(json& out) {
        const char* start = p;
        bool negative = p < end && *p == '-';
        if (negative) ++p;
        if (p == end) return false;
        // A leading zero ends the integer part, so in 01 the 1 is left over and the caller refuses
        // it.
        if (*p == '0') {
            ++p;
        } else if (*p >= '1' && *p <= '9') {
            Digits();
        } else {
            return false;
        }
        bool integral = true;
        if (p < end && *p == '.') {
            ++p;
            if (!Digits()) return false;
            integral = false;
        }
        if (p < end && (*p == 'e' || *p == 'E')) {
            ++p;
            if (p < end && (*p == '+' || *p == '-')) ++p;
            if (!Digits()) return false;
            integral = false;
        }
        // Whole numbers become uint64_t, or int64_t after a minus sign. One that does not fit
        // falls through to double, such as 18446744073709551616, one above the uint64_t maximum.
        if (integral) {
            if (negative) {
                int64_t value = 0;
                if (std::from_chars(start, p, value).ec == std::errc()) {
                    out = value;
                    return true;
                }
            } else {
                uint64_t value = 0;
                if (std::from_chars(start, p, value).ec == std::errc()) {
                    out = value;
                    return true;
                }
            }
        }
        double value = 0;
        auto [last, error] = std::from_chars(start, p, value);
        // from_chars leaves value unchanged here, so strtod decides between tiny and huge; it
        // needs a terminated string, hence the copy.
        if (error == std::errc::result_out_of_range) {
            // Too small rounds towards zero, as strtod does; too large is an error.
            value = std::strtod(std::string(start, p).c_str(), nullptr);
        } else if (error != std::errc() || last != p) {
            return false;
        }
        // 1e999 comes back from strtod as infinity and fails here, while 1e-999 has become 0 and
        // passes.
        if (!std::isfinite(value)) return false;
        out = value;
        return true;
    }

    const char* p;
    const char* end;
    int maxDepth;
    bool tooDeep = false;
};

}  // namespace

nlohmann::json JsonReader::Parse(std::string_view text, int maxDepth, JsonReadFailure& failure) {
    return Reader(text, maxDepth).Document(failure);
}

}  // namespace Backend::Api
