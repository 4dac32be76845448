// Geometry: points, rectangles and colours of the UI, in logical points (540x960 portrait
// reference; y grows downwards, the origin is the top-left of the screen).
//
// Plain values, no allocation; usable from any thread.
#pragma once

#include <cstdint>
#include <string_view>

namespace Engine::UI {

struct Vec2 {
    float x = 0;
    float y = 0;
    friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend constexpr bool operator==(Vec2, Vec2) = default;
};

struct Rect {
    float x = 0;
    float y = 0;
    float w = 0;
    float h = 0;
    constexpr float Right() const { return x + w; }
    constexpr float Bottom() const { return y + h; }
    constexpr Vec2 Center() const { return {x + w / 2, y + h / 2}; }
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    friend constexpr bool operator==(Rect, Rect) = default;
};

constexpr bool Overlaps(const Rect& a, const Rect& b) {
    return a.x < b.Right() && b.x < a.Right() && a.y < b.Bottom() && b.y < a.Bottom();
}

// The common part of two rectangles; empty (zero size) where they do not meet.
constexpr Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = a.x > b.x ? a.x : b.x;
    const float y0 = a.y > b.y ? a.y : b.y;
    const float x1 = a.Right() < b.Right() ? a.Right() : b.Right();
    const float y1 = a.Bottom() < b.Bottom() ? a.Bottom() : b.Bottom();
    return {x0, y0, x1 > x0 ? x1 - x0 : 0.0f, y1 > y0 ? y1 - y0 : 0.0f};
}

// Insets of a rectangle (safe area, nine-slice borders), in points.
struct Insets {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
    constexpr bool IsZero() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    friend constexpr bool operator==(Insets, Insets) = default;
};

struct Color {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;
    friend constexpr bool operator==(Color, Color) = default;

    constexpr Color WithAlpha(float alpha) const {
        const float clamped = alpha < 0 ? 0 : (alpha > 1 ? 1 : alpha);
        return {r, g, b, static_cast<std::uint8_t>(a * clamped + 0.5f)};
    }
    // "#RRGGBB" or "#RRGGBBAA" (the '#' optional); anything else is nullopt-like: ok = false.
    static constexpr Color FromHex(std::string_view hex, bool* ok = nullptr) {
        if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
        auto nibble = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            return -1;
        };
        Color out{};
        bool good = hex.size() == 6 || hex.size() == 8;
        std::uint8_t parts[4] = {0, 0, 0, 255};
        for (std::size_t i = 0; good && i < hex.size() / 2; ++i) {
            const int hi = nibble(hex[2 * i]);
            const int lo = nibble(hex[2 * i + 1]);
            if (hi < 0 || lo < 0) good = false;
            else parts[i] = static_cast<std::uint8_t>(hi * 16 + lo);
        }
        if (ok != nullptr) *ok = good;
        if (good) out = {parts[0], parts[1], parts[2], parts[3]};
        return out;
    }
};

}  // namespace Engine::UI
