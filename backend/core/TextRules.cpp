/*
 * Byte-wise checks and normalisations for names, passwords, emails and other text, with fixed
 * limits and no locale. Functions read only their argument and keep no state. Trimming and the
 * email check share one whitespace test, and the display-name check measures length through
 * CodePoints; the other length limits count bytes.
 */
#include "backend/core/TextRules.h"

namespace Backend::TextRules {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

// The result views the caller's buffer and must not outlive it.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

std::string ToLowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool IsValidUsername(std::string_view username) {
    if (username.size() < 3 || username.size() > 20) return false;
    for (char c : username) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                  c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}

bool IsValidPassword(std::string_view password) { return password.size() >= 6 && password.size() <= 100; }

bool IsValidEmail(std::string_view email) {
    if (email.size() > 254) return false;
    size_t at = email.find('@');
    if (at == std::string_view::npos || at == 0 || email.find('@', at + 1) != std::string_view::npos) return false;
    std::string_view domain = email.substr(at + 1);
    // The first dot decides: "b.com" passes, ".com" does not.
    size_t dot = domain.find('.');
    if (domain.empty() || dot == std::string_view::npos || dot == 0 || domain.back() == '.') return false;
    for (char c : email)
        if (IsSpace(c) || static_cast<unsigned char>(c) < 0x20) return false;
    return true;
}

// Continuation bytes look like 10xxxxxx and are skipped: "é" is C3 A9, so it counts as 1.
size_t CodePoints(std::string_view text) {
    size_t count = 0;
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    return count;
}

bool IsValidDisplayName(std::string_view name) {
    size_t length = CodePoints(name);
    if (length < 3 || length > 25) return false;
    // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed and be
    // refused as control characters.
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    return true;
}

}  // namespace Backend::TextRules
