// Included before every source of the browser build: what Emscripten's C++ library (libc++ 13)
// lacks and the game uses — the range algorithms it calls, and floating-point to_chars and
// from_chars (shortest round-trip form). Each is defined only where the library has none, and
// behaves as the standard one does for the way the game calls it (whole ranges, optional
// projection). Header-only; any thread.
#pragma once

#ifdef __cplusplus
#include <ciso646>  // defines _LIBCPP_VERSION
#endif

#if defined(__cplusplus) && defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>

namespace std::ranges {

// Stops at the first match. An empty range gives false.
template <typename Range, typename Pred, typename Proj = std::identity>
bool any_of(Range&& range, Pred pred, Proj proj = {}) {
    for (auto&& item : range)
        if (std::invoke(pred, std::invoke(proj, item))) return true;
    return false;
}

// Stops at the first element that fails. An empty range gives true.
template <typename Range, typename Pred, typename Proj = std::identity>
bool all_of(Range&& range, Pred pred, Proj proj = {}) {
    for (auto&& item : range)
        if (!std::invoke(pred, std::invoke(proj, item))) return false;
    return true;
}

template <typename Range, typename Pred, typename Proj = std::identity>
bool none_of(Range&& range, Pred pred, Proj proj = {}) {
    return !std::ranges::any_of(range, pred, proj);
}

// Returns an iterator into the caller's range, or its end when nothing matches, so the range must
// outlive the result.
template <typename Range, typename Pred, typename Proj = std::identity>
auto find_if(Range&& range, Pred pred, Proj proj = {}) {
    auto it = std::begin(range);
    for (; it != std::end(range); ++it)
        if (std::invoke(pred, std::invoke(proj, *it))) break;
    return it;
}

template <typename Range, typename Value, typename Proj = std::identity>
auto find(Range&& range, const Value& value, Proj proj = {}) {
    // find_if applies the projection first, so x is the projected value and is compared directly
    // with value.
    return std::ranges::find_if(range, [&](const auto& x) { return x == value; }, proj);
}

template <typename Range, typename Pred, typename Proj = std::identity>
auto count_if(Range&& range, Pred pred, Proj proj = {}) {
    std::ptrdiff_t n = 0;
    for (auto&& item : range)
        if (std::invoke(pred, std::invoke(proj, item))) ++n;
    return n;
}

template <typename Range, typename Compare = std::less<>, typename Proj = std::identity>
void sort(Range&& range, Compare compare = {}, Proj proj = {}) {
    // The projection only feeds the comparison; whole elements are moved. compare must be a strict
    // weak ordering, and equal elements may change their relative order.
    std::sort(std::begin(range), std::end(range), [&](const auto& a, const auto& b) {
        return std::invoke(compare, std::invoke(proj, a), std::invoke(proj, b));
    });
}

template <typename Range, typename Iter, typename Compare = std::less<>, typename Proj = std::identity>
void partial_sort(Range&& range, Iter middle, Compare compare = {}, Proj proj = {}) {
    // Only the elements before middle end up sorted, and they are the smallest under compare; the
    // order of the rest is unspecified.
    std::partial_sort(std::begin(range), middle, std::end(range), [&](const auto& a, const auto& b) {
        return std::invoke(compare, std::invoke(proj, a), std::invoke(proj, b));
    });
}

}  // namespace std::ranges

namespace std {

namespace umbrak_web_compat {

// The shortest "%.Ne" form of value that reads back as the same value (N+1 significant digits).
template <typename T>
inline int ShortestScientific(char (&text)[48], T value, int maxDigits) {
    int length = 0;
    // Tries one more significant digit each round. 1500 first prints as "2e+03", which reads back
    // as 2000, then as "1.5e+03", which matches and ends the loop with length 7.
    for (int digits = 1; digits <= maxDigits; ++digits) {
        length = std::snprintf(text, sizeof text, "%.*e", digits - 1, static_cast<double>(value));
        // A float is read back with strtof so that the text is rounded once, straight to float;
        // going through double could round twice.
        const T back = sizeof(T) == sizeof(float) ? static_cast<T>(std::strtof(text, nullptr))
                                                  : static_cast<T>(std::strtod(text, nullptr));
        if (back == value) break;
    }
    return length;
}

// Copies all or nothing: when the text does not fit, the buffer is untouched. An exact fit
// succeeds, and no terminator is written, so callers must use the returned pointer as the end.
inline to_chars_result Put(char* first, char* last, const char* text, std::size_t length) {
    if (static_cast<std::ptrdiff_t>(length) > last - first) return {last, errc::value_too_large};
    std::copy(text, text + length, first);
    return {first + length, errc{}};
}

// The shortest round-trip digits written as the standard library does in `format`: scientific
// ("1.5e+03"), fixed ("1500", "0.015") or general (the shorter of the two, as printf's %g).
template <typename T>
inline to_chars_result Shortest(char* first, char* last, T value, chars_format format, int maxDigits) {
    char text[48];
    const int length = ShortestScientific(text, value, maxDigits);
    if (length < 0) return {last, errc::value_too_large};
    if (format == chars_format::scientific) return Put(first, last, text, static_cast<std::size_t>(length));
    // Digits and exponent of "-d.ddde+XX".
    std::string_view sci(text, static_cast<std::size_t>(length));
    const bool negative = sci[0] == '-';
    if (negative) sci.remove_prefix(1);
    const auto e = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, e))
        if (c != '.') digits += c;
    const int exponent = std::atoi(std::string(sci.substr(e + 1)).c_str());
    std::string fixed = negative ? "-" : "";
    // The exponent reaches the last digit or passes it, so the value is whole and zeros fill the
    // gap. For 1500, digits "15" and exponent 3 need 3 - 2 + 1 = 2 zeros.
    if (exponent >= static_cast<int>(digits.size()) - 1) {
        fixed += digits + std::string(static_cast<std::size_t>(exponent - static_cast<int>(digits.size()) + 1), '0');
    } else if (exponent >= 0) {
        // The point falls inside the digits: 12.5 has digits "125" and exponent 1, so two digits
        // go before it.
        fixed += digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
                 digits.substr(static_cast<std::size_t>(exponent + 1));
    } else {
        // Below one, zeros come before the digits: 0.015 has digits "15" and exponent -2, giving
        // one zero after the point.
        fixed += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    // A tie goes to fixed: 10000 stays "10000" beside "1e+04", while 100000 becomes "1e+05".
    if (format == chars_format::general && static_cast<int>(fixed.size()) > length)
        return Put(first, last, text, static_cast<std::size_t>(length));
    return Put(first, last, fixed.data(), fixed.size());
}

}  // namespace umbrak_web_compat

// Nine significant digits are enough to round-trip any finite float, and 17 any finite double. The
// separate float overload matters: 0.1f gives "0.1" here, but widened to double it would need many
// more digits.
inline to_chars_result to_chars(char* first, char* last, float value) {
    return umbrak_web_compat::Shortest(first, last, value, chars_format::general, 9);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return umbrak_web_compat::Shortest(first, last, value, chars_format::general, 17);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format) {
    return umbrak_web_compat::Shortest(first, last, value, format, 17);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format format) {
    return umbrak_web_compat::Shortest(first, last, value, format, 9);
}

inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    // strtod needs a terminated string, which [first, last) need not be, so the text is copied and
    // one byte is kept for the terminator.
    char text[64];
    const auto length = std::min<std::ptrdiff_t>(last - first, sizeof text - 1);
    std::copy(first, first + length, text);
    text[length] = '\0';
    char* end = nullptr;
    const double parsed = std::strtod(text, &end);
    // Nothing was parsed, which includes empty input; value keeps its old contents.
    if (end == text) return {first, errc::invalid_argument};
    value = parsed;
    // The copy starts at first, so the offset in text is also the offset in the input. For "2.5,7"
    // the result points at the comma, where the caller can go on.
    return {first + (end - text), errc{}};
}

}  // namespace std

#endif
