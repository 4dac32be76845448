/*
 * Scales a base stat by a polynomial in the level, rounding once at the end.
 */
#include "data/records/UmbrakGameSettings.h"

#include <cmath>

#include "data/records/Rounding.h"

namespace InGameData {

int UmbrakGameSettings::GetDynamicStatValue(int baseValue, int level) const {
    if (level < 0) return baseValue;
    double sum = 0;
    for (size_t p = 0; p < gohStatsMultipliers.size(); ++p) {
        const float power = std::pow(static_cast<float>(level), static_cast<float>(p));
        sum += static_cast<double>(power) * gohStatsMultipliers[p];
    }
    // Multipliers {1, 0.5}, level 3 and base 5 give 2.5 × 5 = 12.5, rounded to 12.
    sum *= baseValue;
    return RoundHalfToEven(sum);
}

}  // namespace InGameData
