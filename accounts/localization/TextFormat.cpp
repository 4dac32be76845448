/*
 * Builds the output in one pass from left to right: Format copies plain characters, turns doubled
 * braces into one, and hands each other '{' to ReadPlaceholder. That parser only looks ahead and
 * reports where the placeholder ends, so Format alone moves the read position and decides what to
 * write. Argument texts go straight to the output and are not scanned again, so braces inside them
 * stay as they are.
 */
#include "accounts/localization/TextFormat.h"

#include <cstddef>
#include <optional>

namespace Localization {

namespace {

struct Placeholder {
    std::size_t index = 0;
    long alignment = 0;
    std::size_t end = 0;  // one past the closing brace
};

// Counts the bytes that are not UTF-8 continuation bytes (binary 10xxxxxx), so a two-byte "é"
// counts as one.
std::size_t CodePoints(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0u) != 0x80u) ++count;
    return count;
}

// Reads an unsigned decimal at `pos`; no digits or an absurd value gives nothing.
std::optional<std::size_t> ReadNumber(std::string_view text, std::size_t& pos) {
    // Tested after each digit, so the value stays far below overflow and a width later fits a
    // long.
    constexpr std::size_t limit = 1'000'000;
    const std::size_t start = pos;
    std::size_t value = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        value = value * 10 + static_cast<std::size_t>(text[pos] - '0');
        if (value > limit) return std::nullopt;
        ++pos;
    }
    if (pos == start) return std::nullopt;
    return value;
}

void SkipSpaces(std::string_view text, std::size_t& pos) {
    while (pos < text.size() && text[pos] == ' ') ++pos;
}

// `open` is the position of a '{' that does not start "{{".
std::optional<Placeholder> ReadPlaceholder(std::string_view text, std::size_t open) {
    Placeholder p;
    std::size_t pos = open + 1;
    const auto index = ReadNumber(text, pos);
    if (!index) return std::nullopt;
    p.index = *index;
    SkipSpaces(text, pos);
    if (pos < text.size() && text[pos] == ',') {
        ++pos;
        SkipSpaces(text, pos);
        bool negative = false;
        if (pos < text.size() && text[pos] == '-') {
            negative = true;
            ++pos;
        }
        const auto width = ReadNumber(text, pos);
        if (!width) return std::nullopt;
        p.alignment = negative ? -static_cast<long>(*width) : static_cast<long>(*width);
        SkipSpaces(text, pos);
    }
    if (pos < text.size() && text[pos] == ':') {
        // The format part ends at the first brace that is not doubled.
        ++pos;
        // For "{0:a}}b}" the pair after "a" is skipped and the last brace ends the placeholder; a
        // single '{' also stops the loop and makes the result nothing.
        while (pos < text.size()) {
            if (text[pos] == '{' || text[pos] == '}') {
                if (pos + 1 < text.size() && text[pos + 1] == text[pos]) {
                    pos += 2;
                    continue;
                }
                break;
            }
            ++pos;
        }
    }
    if (pos >= text.size() || text[pos] != '}') return std::nullopt;
    p.end = pos + 1;
    return p;
}

}  // namespace

std::string TextFormat::Format(std::string_view format, std::span<const std::string> args) {
    std::string out;
    out.reserve(format.size());
    std::size_t pos = 0;
    while (pos < format.size()) {
        const char c = format[pos];
        // Comes before the placeholder test, so "{{0}}" gives the text "{0}" and no argument is
        // filled in.
        if ((c == '{' || c == '}') && pos + 1 < format.size() && format[pos + 1] == c) {
            out += c;
            pos += 2;
            continue;
        }
        if (c != '{') {
            out += c;
            ++pos;
            continue;
        }
        const auto placeholder = ReadPlaceholder(format, pos);
        if (!placeholder || placeholder->index >= args.size()) {
            // Kept verbatim up to its end (or just the brace when it never closes).
            const std::size_t end = placeholder ? placeholder->end : pos + 1;
            // After a malformed start only the brace is copied and scanning resumes right behind
            // it: "{x {0}" with "a" gives "{x a".
            out.append(format.substr(pos, end - pos));
            pos = end;
            continue;
        }
        const std::string& arg = args[placeholder->index];
        const std::size_t width =
            static_cast<std::size_t>(placeholder->alignment < 0 ? -placeholder->alignment : placeholder->alignment);
        const std::size_t length = CodePoints(arg);
        // The sizes are unsigned, so the comparison prevents a wrap when the text is longer than
        // the width; it is then written uncut.
        const std::size_t padding = width > length ? width - length : 0;
        if (placeholder->alignment > 0) out.append(padding, ' ');
        out += arg;
        if (placeholder->alignment < 0) out.append(padding, ' ');
        pos = placeholder->end;
    }
    return out;
}

}  // namespace Localization
