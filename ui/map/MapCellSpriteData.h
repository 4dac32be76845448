// MapCellSpriteData: how a map cell looks: the shade from no deaths (startColor) to everyone
// dead (endColor), and the border pictures, one rule per combination of the four sides that
// face the outside of the gate's territory.
//
// A plain value; any thread. Default() has a rule for each of the sixteen combinations (the one
// with no open side has no picture: an inner cell draws no border), named "map_border_UDLR"
// with 1 for a side that has a border.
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

    static MapCellSpriteData Default();

    // `percentage` 0..100 of the zone's population dead (clamped); every channel interpolated.
    Engine::UI::Color GetColorForPopulation(float percentage) const;
    // The first rule whose four flags equal these, or null.
    const MapBorderRule* GetSpriteForBorder(bool up, bool down, bool left, bool right) const;
    // Its index in `borders`, or -1.
    int FindBorderRule(bool up, bool down, bool left, bool right) const;
};

}  // namespace UI
