// MapCoordinates: where a zone cell of the 80 x 40 grid lies in the map's world units, the
// one placement shared by the cells, the gate buttons over them, the airplanes and the camera.
// World units keep the engine camera's orientation (x right, y down); cell (x, y) has its
// centre at (x - 40.5, y - 19.5), so column 0..79 and row 0..39 cover x in [-41, 39] and
// y in [-20, 20]. Pure functions, any thread.
#pragma once

#include "engine/ui/Geometry.h"

namespace UI::MapCoordinates {

inline constexpr int Columns = 80;
inline constexpr int Rows = 40;

inline constexpr bool IsOnGrid(int x, int y) { return x >= 0 && x < Columns && y >= 0 && y < Rows; }

inline constexpr Engine::UI::Vec2 CellCenter(int x, int y) {
    return {static_cast<float>(x) - Columns * 0.5f - 0.5f, static_cast<float>(y) - Rows * 0.5f + 0.5f};
}

// The cell's square, one world unit a side.
inline constexpr Engine::UI::Rect CellRect(int x, int y) {
    const Engine::UI::Vec2 c = CellCenter(x, y);
    return {c.x - 0.5f, c.y - 0.5f, 1.0f, 1.0f};
}

// Every cell of the grid.
inline constexpr Engine::UI::Rect GridRect() {
    const Engine::UI::Rect first = CellRect(0, 0);
    return {first.x, first.y, static_cast<float>(Columns), static_cast<float>(Rows)};
}

}  // namespace UI::MapCoordinates
