// MapCellSpriteData: how a map cell looks: the shade from no deaths (startColor) to everyone
// dead (endColor), and the border pictures, one rule per combination of the four sides that
// face the outside of the gate's territory.
//
// A plain value; any thread. Default() has a rule for each of the sixteen combinations, without
// pictures: the map layer draws a rule without a picture as bands on its sides (cheaper than a
// cell-sized picture per border cell), so the rule with no side draws nothing. Its sixteen
// shade pictures ("map_cell_0".."map_cell_15") are drawn by tools/art/map.py from the same two
// colours.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/Geometry.h"

namespace UI {

struct MapBorderRule {
    std::string sprite;  // empty: no picture
    bool up = false;
    bool down = false;
    bool left = false;
    bool right = false;
};

class MapCellSpriteData {
public:
    std::vector<MapBorderRule> borders;
    Engine::UI::Color startColor;
    Engine::UI::Color endColor;
    // Cell pictures already coloured at even steps from startColor (first) to endColor (last):
    // drawn as they are, a cell costs the renderer a plain blend instead of a tinted one. Empty:
    // the white "map_cell" tinted with the exact colour.
    std::vector<std::string> shadeSprites;

    static MapCellSpriteData Default();

    // `percentage` 0..100 of the zone's population dead (clamped); every channel interpolated.
    Engine::UI::Color GetColorForPopulation(float percentage) const;
    // The first rule whose four flags equal these, or null.
    const MapBorderRule* GetSpriteForBorder(bool up, bool down, bool left, bool right) const;
    // The shade picture nearest to `percentage` dead, or -1 without pictures.
    int ShadeIndex(float percentage) const;
    // Its index in `borders`, or -1.
    int FindBorderRule(bool up, bool down, bool left, bool right) const;
};

}  // namespace UI
