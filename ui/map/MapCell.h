// MapCell: one square of a gate's zone on the world map. It is shaded from the look's
// startColor to its endColor by how much of the zone's population died there, framed on the
// sides that face the outside of the gate's territory (the border tinted with the gate's rarity
// colour), and carries the crime cloud and heat fires its group decides on. When its gate is
// destroyed it waits for the home screen, puts its fires out, fades and asks the grid to remove
// it.
//
// Made by MapGrid (which owns it and runs its delayed steps); drawn by MapLayer. Subscribes to
// its zone's OnMapZoneUpdated and its gate's OnDestroyingGoH in InitializeMapCell and leaves
// both when destroyed: the zone and the gate must outlive it. Main thread only.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>

#include "engine/ui/Geometry.h"
#include "gameplay/zones/MetaMapZone.h"
#include "ui/map/MapCoordinates.h"
#include "ui/map/MapEffect.h"

namespace Gameplay::Detail {
class GoH;
class MapZone;
}  // namespace Gameplay::Detail

namespace UI {

class ColorSpriteData;
class MapCellSpriteData;
class MapGrid;

// The cells of every zone of one gate, one bit per grid cell (x + y * Columns).
using MapTerritory = std::bitset<MapCoordinates::Columns * MapCoordinates::Rows>;

class MapCell {
public:
    static constexpr int HeatTiers = 3;

    // Designer fields.
    const MapCellSpriteData* spriteData = nullptr;
    const ColorSpriteData* colorSpriteData = nullptr;
    float secondsHidingMapzones = 1;
    float delayMapzoneAnimation = 5;

    explicit MapCell(MapGrid* grid = nullptr) : grid(grid) {}
    ~MapCell();
    MapCell(const MapCell&) = delete;
    MapCell& operator=(const MapCell&) = delete;

    // Stores the zone, gate and coordinate, subscribes, draws the border (from the gate's
    // territory, only for an active zone) and the shading.
    void InitializeMapCell(Gameplay::Detail::MapZone& referenceZone, Gameplay::Detail::GoH& goH,
                           Gameplay::Detail::CellCoordinate coordinate, const MapTerritory& territory);

    Gameplay::Detail::MapZone* ReferenceZone() const { return referenceZone; }
    Gameplay::Detail::GoH* TargetGoH() const { return targetGoH; }
    Gameplay::Detail::CellCoordinate Coordinate() const { return coordinate; }
    // The cell's square in map units (MapCoordinates).
    Engine::UI::Rect WorldRect() const { return MapCoordinates::CellRect(coordinate.x, coordinate.y); }

    // The animation parameter "population": 0..100 dead.
    float Population() const { return population; }
    Engine::UI::Color CellColor() const { return color; }
    // Index of the border rule in the look, -1 without a border picture.
    int BorderRule() const { return borderRule; }
    bool BorderUp() const { return borderUp; }
    bool BorderDown() const { return borderDown; }
    bool BorderLeft() const { return borderLeft; }
    bool BorderRight() const { return borderRight; }
    Engine::UI::Color BorderColor() const { return borderColor; }
    // 1 while shown, falling to 0 while the cell hides after its gate's destruction.
    float Alpha() const { return alpha; }

    // Shows (taking one from the grid's pool on first need) or switches off the crime cloud; a
    // cloud or fire that has died out goes back to the pool.
    void ShowCrimeCloud(bool show);
    // Plays the heat fire of a tier 0..2, created on first use.
    void ShowHeat(int tier);
    // The "disableFire" trigger: every fire stops emitting.
    void DisableFire();
    bool FireDisabled() const { return fireDisabled; }
    MapEffect* CrimeParticles() const { return crimeParticles.get(); }
    MapEffect* HeatParticles(int tier) const { return heatParticles[static_cast<std::size_t>(tier)].get(); }

    // Re-reads the zone's deaths (the zone's OnMapZoneUpdated calls it).
    void UpdateShading();
    // Advances the effects and the fade.
    void Tick(float seconds);
    // Starts fading out over `seconds` (the hide after a destruction).
    void BeginHide(float seconds);
    void Unsubscribe();
    // Gives its effects back to the grid's pool (the grid removing the cell).
    void ReleaseEffects();

private:
    void OnMapZoneUpdated();
    void OnDestroyingGoH(Gameplay::Detail::GoH& goh);
    void DrawBorder(const MapTerritory& territory);
    std::unique_ptr<MapEffect> MakeEffect(MapEffectKind kind, std::uint32_t seed) const;
    void Retire(std::unique_ptr<MapEffect>& effect);
    std::uint32_t Seed(int salt) const;

    MapGrid* grid;
    Gameplay::Detail::MapZone* referenceZone = nullptr;
    Gameplay::Detail::GoH* targetGoH = nullptr;
    Gameplay::Detail::CellCoordinate coordinate;
    float population = 0;
    Engine::UI::Color color{255, 255, 255, 0};
    Engine::UI::Color borderColor{255, 255, 255, 255};
    int borderRule = -1;
    bool borderUp = false, borderDown = false, borderLeft = false, borderRight = false;
    bool fireDisabled = false;
    float alpha = 1;
    float hideLeft = 0;
    float hideTotal = 0;
    std::unique_ptr<MapEffect> crimeParticles;
    std::array<std::unique_ptr<MapEffect>, HeatTiers> heatParticles;
};

}  // namespace UI
