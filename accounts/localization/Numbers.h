// Numbers: how values are written for the player: short forms (1.5K), grouped numbers
// (1,234,567.89) and durations ("1 hour and 1 minute", "1h 30m").
//
// Always a comma between thousands and a period before decimals, whatever the device's regional
// settings. The long duration takes its words from LocalizationReference, so it is main-thread
// only; the other functions are stateless and safe on any thread. Non-finite values are written
// as "NaN", "Infinity" and "-Infinity".
#pragma once

#include <string>

namespace Localization {

class Numbers {
public:
    static constexpr const char* ThinSpace = "\u2009";

    // One decimal at most, truncated; K, M and B for thousands, millions and billions.
    static std::string DisplayAsShortNumber(double number);
    // Pattern "#,##0.##": at most two decimals (halves away from zero), none when whole.
    static std::string DisplayWithCommas(double number);
    // DisplayWithCommas with every comma replaced by a thin space (U+2009).
    static std::string DisplayWithSimpleSpaces(double number);
    static std::string DisplayTime(double totalMinutes);
    static std::string DisplayTimeShort(double totalMinutes);

    // Shortest text that reads back as `value`, in plain (never exponent) notation.
    static std::string PlainDecimal(double value);
};

}  // namespace Localization
