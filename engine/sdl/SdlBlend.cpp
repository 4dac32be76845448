#include "engine/sdl/SdlBlend.h"

namespace Engine::SdlBlend {

// Written as sixteen independent byte lanes so the compiler turns the loop into vector code
// (16-bit multiplies): GCC needs asking at -O2.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC push_options
#pragma GCC optimize("tree-vectorize")
#endif

namespace {

inline std::uint8_t Mix(std::uint8_t pixel, std::uint16_t inverse, std::uint16_t source) {
    // (x + x / 256) / 256 with x = v + 128 is v / 255 rounded, for every v up to 255 * 255.
    const auto x = static_cast<std::uint16_t>(pixel * inverse + source);
    return static_cast<std::uint8_t>((x + (x >> 8)) >> 8);
}

}  // namespace

void Row(std::uint8_t* __restrict row, int pixels, const std::uint8_t colour[4], int alpha) {
    const auto inverse = static_cast<std::uint16_t>(255 - alpha);
    std::uint16_t source[16];
    for (int k = 0; k < 16; ++k) source[k] = static_cast<std::uint16_t>(colour[k % 4] * alpha + 128);
    const int bytes = pixels * 4;
    int i = 0;
    for (; i + 16 <= bytes; i += 16)
        for (int k = 0; k < 16; ++k) row[i + k] = Mix(row[i + k], inverse, source[k]);
    for (; i < bytes; ++i) row[i] = Mix(row[i], inverse, source[i % 4]);
}

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC pop_options
#endif

}  // namespace Engine::SdlBlend
