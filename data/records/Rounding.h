// RoundHalfToEven: the game's "rounded": to the nearest integer, halves to the even neighbour
// (2.5 → 2, 3.5 → 4, -2.5 → -2), independent of the floating-point rounding mode.
//
// Values outside the int range saturate and NaN gives 0, so an extreme tuning value yields a
// huge stat rather than undefined behaviour. Pure function; any thread.
#pragma once

#include <cmath>
#include <limits>

namespace InGameData {

inline int RoundHalfToEven(double value) {
    if (std::isnan(value)) return 0;
    double rounded = std::floor(value);
    const double fraction = value - rounded;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(rounded, 2.0) != 0.0)) rounded += 1.0;
    if (rounded >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (rounded <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(rounded);
}

}  // namespace InGameData
