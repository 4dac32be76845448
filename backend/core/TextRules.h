// TextRules: the text checks and normalisations shared by the account and data rules.
//
// Pure functions; any thread.
#pragma once

#include <string>
#include <string_view>

namespace Backend::TextRules {

// Without leading and trailing ASCII whitespace.
std::string_view Trim(std::string_view text);
std::string ToLowerAscii(std::string_view text);

// 3–20 characters of letters, digits, '_', '-' and '.'.
bool IsValidUsername(std::string_view username);
// 6–100 characters.
bool IsValidPassword(std::string_view password);
// One '@' with text on both sides, a '.' in the domain, no spaces, at most 254 characters.
bool IsValidEmail(std::string_view email);
// 3–25 characters counted as UTF-8 code points, no control characters.
bool IsValidDisplayName(std::string_view name);
// UTF-8 code points in `text` (bytes that do not start one are not counted).
size_t CodePoints(std::string_view text);

}  // namespace Backend::TextRules
