// SimMath: the conversions the simulation's formulas use, with one defined behaviour each.
//
// The formulas run in single precision and convert to integers with a ceiling, a truncation or
// a round-half-to-even. A plain cast of a float beyond the int range (or NaN) is undefined in
// C++, so every conversion here saturates and maps NaN to 0; a turn can never produce undefined
// behaviour from odd data. Pure functions, any thread.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace Gameplay::Detail {

inline int SaturateToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

inline int SaturateToInt(int64_t v) {
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// Inside the int range (NaN fails both tests) the cast truncates toward zero; a float at or above
// 2^24 is an integer, so the comparison only adds one for a true fraction. The attack takes
// several ceilings per zone and turn, hence no detour through double.
inline int CeilToInt(float v) {
    if (v > -2147483648.0f && v < 2147483648.0f) {
        const int i = static_cast<int>(v);
        return static_cast<float>(i) < v ? i + 1 : i;
    }
    return SaturateToInt(std::ceil(static_cast<double>(v)));
}
inline int TruncToInt(float v) {
    if (v > -2147483648.0f && v < 2147483648.0f) return static_cast<int>(v);
    return SaturateToInt(std::trunc(static_cast<double>(v)));
}
// Nearest integer, halves to the even neighbour (2.5 → 2, 3.5 → 4, −2.5 → −2).
inline int RoundHalfEvenToInt(float v) {
    const double d = static_cast<double>(v);
    const double r = std::round(d);  // halves away from zero
    const double adjusted = (std::fabs(d - std::trunc(d)) == 0.5 && std::fmod(r, 2.0) != 0.0) ? r - std::copysign(1.0, d) : r;
    return SaturateToInt(adjusted);
}

// x raised to a float exponent, the way single-precision code does it: the power is taken in
// double precision and rounded once to float.
inline float PowF(float x, float exponent) {
    return static_cast<float>(std::pow(static_cast<double>(x), static_cast<double>(exponent)));
}

// x^4 for a float x, rounded once to float. x² is exact in double, so this agrees with PowF(x, 4)
// while costing two multiplications (it sits in the attack's inner loop).
inline float Pow4(float x) {
    const double d = static_cast<double>(x);
    const double sq = d * d;
    return static_cast<float>(sq * sq);
}

// Clamp in the order "below the minimum, else above the maximum", so a maximum below the
// minimum yields the maximum instead of being undefined.
inline int ClampInt(int value, int min, int max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

}  // namespace Gameplay::Detail
