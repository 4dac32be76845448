// MapArt: the world map picture under the cells, in map units (MapCoordinates: x right, y
// down). It covers the 80 x 40 grid with a margin of sea and coast and is cut into tiles
// ("map_world_C_R", column C and row R from the top left), so a zoomed-in view rasterizes only
// the few tiles it sees, each at a size the renderer keeps, instead of the whole map at every
// zoom. Drawn by tools/art/map.py with the same numbers. Pure constants, any thread.
#pragma once

#include <cstdio>
#include <string>

#include "engine/ui/Geometry.h"

namespace UI::MapArt {

// Symmetric about the origin, so the camera's pan bounds (symmetric too) reach both edges.
inline constexpr Engine::UI::Rect WorldRect{-48, -27, 96, 54};
inline constexpr int TileColumns = 8;
inline constexpr int TileRows = 6;
inline constexpr float TileWidth = WorldRect.w / TileColumns;   // 12 units
inline constexpr float TileHeight = WorldRect.h / TileRows;     // 9 units

inline constexpr Engine::UI::Rect TileRect(int column, int row) {
    return {WorldRect.x + TileWidth * static_cast<float>(column), WorldRect.y + TileHeight * static_cast<float>(row),
            TileWidth, TileHeight};
}

inline std::string TileSprite(int column, int row) {
    char name[32];
    std::snprintf(name, sizeof name, "map_world_%d_%d", column, row);
    return name;
}

// The water under and around the tiles (the art's sea colour).
inline constexpr Engine::UI::Color Sea = Engine::UI::Color::FromHex("#3A5566");

}  // namespace UI::MapArt
