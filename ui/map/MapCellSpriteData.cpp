/*
 * Turns a death percentage into a colour or a shade picture, and four side flags into a border
 * rule. Default builds the tables that the lookups search; the lookups change nothing and also
 * work on tables filled in by hand. Percentages are clamped first, so out-of-range input lands on
 * an end of the scale.
 */
#include "ui/map/MapCellSpriteData.h"

#include <cmath>
#include <string>

namespace UI {

using Engine::UI::Color;

MapCellSpriteData MapCellSpriteData::Default() {
    MapCellSpriteData data;
    // A living town is lit parchment over the map; a dead one is scorched earth.
    data.startColor = Color::FromHex("#F0D49A55");
    data.endColor = Color::FromHex("#4A2F2AD9");
    for (int step = 0; step < 16; ++step) data.shadeSprites.push_back("map_cell_" + std::to_string(step));
    for (int bits = 0; bits < 16; ++bits) {
        MapBorderRule rule;
        // Each side owns one bit, so in this table a rule's index equals its bits: up and left is
        // 8 + 2 = 10.
        rule.up = (bits & 8) != 0;
        rule.down = (bits & 4) != 0;
        rule.left = (bits & 2) != 0;
        rule.right = (bits & 1) != 0;
        data.borders.push_back(std::move(rule));
    }
    return data;
}

Color MapCellSpriteData::GetColorForPopulation(float percentage) const {
    float t = percentage / 100.0f;
    if (!(t > 0)) t = 0;  // NaN too
    if (t > 1) t = 1;
    auto lerp = [t](std::uint8_t a, std::uint8_t b) {
        // Rounded to nearest: a channel from 200 to 100 at 25 percent gives 175.
        return static_cast<std::uint8_t>(std::lround(static_cast<float>(a) + (static_cast<float>(b) - a) * t));
    };
    return {lerp(startColor.r, endColor.r), lerp(startColor.g, endColor.g), lerp(startColor.b, endColor.b),
            lerp(startColor.a, endColor.a)};
}

int MapCellSpriteData::ShadeIndex(float percentage) const {
    // Without this, size() - 1 would wrap round on an empty list.
    if (shadeSprites.empty()) return -1;
    float t = percentage / 100.0f;
    if (!(t > 0)) t = 0;
    if (t > 1) t = 1;
    // With sixteen pictures, 50 percent gives 0.5 x 15 = 7.5, rounded to index 8.
    return static_cast<int>(std::lround(t * static_cast<float>(shadeSprites.size() - 1)));
}

int MapCellSpriteData::FindBorderRule(bool up, bool down, bool left, bool right) const {
    for (std::size_t i = 0; i < borders.size(); ++i) {
        const MapBorderRule& rule = borders[i];
        if (rule.up == up && rule.down == down && rule.left == left && rule.right == right) return static_cast<int>(i);
    }
    return -1;
}

const MapBorderRule* MapCellSpriteData::GetSpriteForBorder(bool up, bool down, bool left, bool right) const {
    const int index = FindBorderRule(up, down, left, right);
    return index < 0 ? nullptr : &borders[static_cast<std::size_t>(index)];
}

}  // namespace UI
