// MapLayer: draws the world map through the map camera: the sea, the tiles of the world picture
// it sees, then the grid's cells (shading), their borders, crime clouds and heat fires, and the
// ambient effects on top. One graphic draws them all as quads, so hundreds of cells cost one
// loop and no objects; only the grid slots the camera sees are visited (one cell per slot: the
// latest gate's), and a steady frame allocates nothing. A border rule without a picture is
// drawn as thin bands on its sides.
//
// It lies behind the map's CameraView (which is left transparent): whatever is placed under the
// view in world units (the gate buttons) draws over the cells. Not a raycast target: the view
// behind takes the map's touches. Sprites are resolved once per renderer. Main thread only.
#pragma once

#include <array>
#include <vector>

#include "engine/ui/Graphic.h"
#include "ui/map/MapArt.h"
#include "ui/map/MapEffect.h"

namespace Engine::UI {
class OrthographicCamera;
}

namespace UI {

class MapCell;
class MapGrid;
class MapParticlesManager;

class MapLayer final : public Engine::UI::Graphic {
public:
    // What the last frame drew (tests and the bench read it).
    struct Counts {
        int tiles = 0;
        int cells = 0;
        int borders = 0;
        int puffs = 0;
    };

    Engine::UI::OrthographicCamera* camera = nullptr;
    // The view in front: its screen rect (shaken with it) is the camera's viewport.
    const Engine::UI::Graphic* view = nullptr;
    MapGrid* grid = nullptr;
    MapParticlesManager* particles = nullptr;

    MapLayer();

    const Counts& LastCounts() const { return counts; }

    const char* TypeName() const override { return "MapLayer"; }
    void Draw(Engine::UI::DrawContext& context) override;
    bool RaycastHit(Engine::UI::Vec2) const override { return false; }

private:
    void Resolve(Engine::UI::IRenderer& renderer);
    void DrawCells(Engine::UI::DrawContext& context, const Engine::UI::Rect& visible, float groupAlpha);
    void DrawBorder(Engine::UI::DrawContext& context, const MapCell& cell, float alpha);
    void DrawEffect(Engine::UI::DrawContext& context, const MapEffect& effect, float alpha, const Engine::UI::Rect& visible);

    Engine::UI::IRenderer* resolvedFor = nullptr;
    std::array<Engine::UI::SpriteId, MapArt::TileColumns * MapArt::TileRows> tiles{};
    std::array<Engine::UI::SpriteId, static_cast<std::size_t>(MapEffectKind::Count)> effectSprites{};
    std::vector<Engine::UI::SpriteId> borderSprites;
    std::vector<Engine::UI::SpriteId> shadeSprites;
    Engine::UI::SpriteId cellSprite = 0;
    Counts counts;
};

}  // namespace UI
