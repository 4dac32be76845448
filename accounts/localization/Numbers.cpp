#include "accounts/localization/Numbers.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <system_error>

#include "accounts/localization/LocalizationReference.h"

namespace Localization {

namespace {

// Non-finite values have no digits to group or shorten.
bool NonFinite(double value, std::string& out) {
    if (std::isnan(value)) {
        out = "NaN";
        return true;
    }
    if (std::isinf(value)) {
        out = value > 0 ? "Infinity" : "-Infinity";
        return true;
    }
    return false;
}

// Adds one unit in the last place of a string of decimal digits ("0999" → "1000").
void IncrementDigits(std::string& digits) {
    for (std::size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
}

std::string GroupThousands(std::string_view integerDigits, std::string_view separator) {
    std::string out;
    const std::size_t n = integerDigits.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += separator;
        out += integerDigits[i];
    }
    return out;
}

std::string WholeNumber(double value) {
    // Truncated values beyond 2^53 are whole already; the fixed form prints them exactly.
    return Numbers::PlainDecimal(std::trunc(value));
}

std::string Grouped(double number, std::string_view separator) {
    std::string special;
    if (NonFinite(number, special)) return special;
    // Fifteen significant digits first, then the two-decimal rounding on those digits, so that
    // 1.005 shows as 1.01 the way the person who typed it expects.
    std::array<char, 40> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%.14e", std::fabs(number));
    const std::string_view text(buffer.data());
    const std::size_t e = text.find('e');
    std::string digits;
    for (std::size_t i = 0; i < e; ++i)
        if (text[i] != '.') digits += text[i];
    const int exponent = std::atoi(buffer.data() + e + 1);
    const int pointPos = exponent + 1;  // digits before the decimal point

    std::string integerPart;
    std::string fraction;
    if (pointPos <= 0) {
        integerPart = "0";
        fraction = std::string(static_cast<std::size_t>(-pointPos), '0') + digits;
    } else if (static_cast<std::size_t>(pointPos) >= digits.size()) {
        integerPart = digits + std::string(static_cast<std::size_t>(pointPos) - digits.size(), '0');
    } else {
        integerPart = digits.substr(0, static_cast<std::size_t>(pointPos));
        fraction = digits.substr(static_cast<std::size_t>(pointPos));
    }
    if (fraction.size() > 2) {
        const bool roundUp = fraction[2] >= '5';
        fraction.resize(2);
        if (roundUp) {
            std::string all = integerPart + fraction;
            IncrementDigits(all);
            integerPart = all.substr(0, all.size() - 2);
            fraction = all.substr(all.size() - 2);
        }
    }
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    const std::size_t firstNonZero = integerPart.find_first_not_of('0');
    integerPart = firstNonZero == std::string::npos ? "0" : integerPart.substr(firstNonZero);

    // A value that rounds to zero has no sign ("-0" would read as a fault).
    const bool zero = integerPart == "0" && fraction.empty();
    std::string out = number < 0 && !zero ? "-" : "";
    out += GroupThousands(integerPart, separator);
    if (!fraction.empty()) out += "." + fraction;
    return out;
}

}  // namespace

std::string Numbers::PlainDecimal(double value) {
    std::string special;
    if (NonFinite(value, special)) return special;
    if (value == 0) return "0";  // also for -0
    std::array<char, 400> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
    if (result.ec != std::errc()) return "0";  // cannot happen: the buffer holds any double
    return std::string(buffer.data(), result.ptr);
}

std::string Numbers::DisplayAsShortNumber(double number) {
    if (number == 0) return "0";
    std::string special;
    if (NonFinite(number, special)) return special;

    // The group and v come from the shortest decimal digits of the number, not from log10 and a
    // division, so values right at a power of ten never land in the group below.
    std::string text;
    int group = 0;
    if (number >= 1) {
        std::array<char, 40> buffer{};
        const auto result =
            std::to_chars(buffer.data(), buffer.data() + buffer.size(), number, std::chars_format::scientific);
        const std::string_view sci(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
        const std::size_t e = sci.find('e');
        std::string digits;
        for (std::size_t i = 0; i < e; ++i)
            if (sci[i] != '.') digits += sci[i];
        int exponent = 0;
        std::from_chars(sci.data() + e + 1 + (sci[e + 1] == '+' ? 1 : 0), sci.data() + sci.size(), exponent);
        group = exponent / 3;
        const std::size_t integerDigits = static_cast<std::size_t>(exponent - 3 * group + 1);
        if (digits.size() <= integerDigits) {
            text = digits + std::string(integerDigits - digits.size(), '0');
        } else {
            text = digits.substr(0, integerDigits) + "." + digits.substr(integerDigits);
        }
    } else {
        text = PlainDecimal(number);
    }

    const char* suffix = group == 1 ? "K" : group == 2 ? "M" : group == 3 ? "B" : "";
    std::string out;
    const std::size_t dot = text.find('.');
    if (dot != std::string::npos && dot + 1 < text.size()) {
        out = text.substr(0, dot + 2) + suffix;
    } else {
        out = text.substr(0, dot) + suffix;
    }
    for (std::size_t at = out.find(".0"); at != std::string::npos; at = out.find(".0", at)) out.erase(at, 2);
    // Small negative values lose all their digits; a bare "-0" would read as a fault.
    if (out == "-0") out = "0";
    return out;
}

std::string Numbers::DisplayWithCommas(double number) {
    return Grouped(number, ",");
}

std::string Numbers::DisplayWithSimpleSpaces(double number) {
    return Grouped(number, ThinSpace);
}

std::string Numbers::DisplayTime(double totalMinutes) {
    if (!(totalMinutes >= 60)) {
        return PlainDecimal(totalMinutes) + " " +
               LocalizationReference::GetString(totalMinutes == 1 ? "time_minute" : "time_minutes");
    }
    const double hours = std::trunc(totalMinutes / 60);
    const double minutes = std::trunc(std::fmod(totalMinutes, 60));
    std::string out =
        WholeNumber(hours) + " " + LocalizationReference::GetString(hours == 1 ? "time_hour" : "time_hours");
    if (minutes == 1) {
        out += " " + LocalizationReference::GetString("time_and1minute");
    } else if (minutes >= 2) {
        out += " " + LocalizationReference::GetString("time_and") + " " + WholeNumber(minutes) + " " +
               LocalizationReference::GetString("time_minutes");
    }
    return out;
}

std::string Numbers::DisplayTimeShort(double totalMinutes) {
    if (!(totalMinutes >= 60)) return WholeNumber(std::ceil(totalMinutes)) + "m";
    const double hours = std::trunc(totalMinutes / 60);
    const double minutes = std::trunc(std::fmod(totalMinutes, 60));
    std::string out = WholeNumber(hours) + "h";
    if (minutes > 0) out += " " + WholeNumber(minutes) + "m";
    return out;
}

}  // namespace Localization
