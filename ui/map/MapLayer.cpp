#include "ui/map/MapLayer.h"

#include "engine/ui/OrthographicCamera.h"
#include "ui/map/MapGrid.h"
#include "ui/map/MapParticlesManager.h"

namespace UI {

using Engine::UI::Color;
using Engine::UI::Rect;
using Engine::UI::SpriteDraw;

namespace {
constexpr const char* MapCellSprite = "map_cell";

Color MapLayerFaded(Color c, float alpha) { return c.WithAlpha(alpha); }
}  // namespace

MapLayer::MapLayer() { SetRaycastTarget(false); }

void MapLayer::Resolve(Engine::UI::IRenderer& renderer) {
    resolvedFor = &renderer;
    for (int row = 0; row < MapArt::TileRows; ++row)
        for (int column = 0; column < MapArt::TileColumns; ++column)
            tiles[static_cast<std::size_t>(row * MapArt::TileColumns + column)] =
                renderer.FindSprite(MapArt::TileSprite(column, row));
    for (std::size_t k = 0; k < effectSprites.size(); ++k)
        effectSprites[k] = renderer.FindSprite(MapEffect::LookOf(static_cast<MapEffectKind>(k)).sprite);
    cellSprite = renderer.FindSprite(MapCellSprite);
    borderSprites.clear();
    if (grid != nullptr)
        for (const MapBorderRule& rule : grid->spriteData.borders)
            borderSprites.push_back(rule.sprite.empty() ? -1 : renderer.FindSprite(rule.sprite));
}

void MapLayer::DrawEffect(Engine::UI::DrawContext& context, const MapEffect& effect, float alpha, const Rect& visible) {
    const MapEffectLook& look = effect.Look();
    const float half = look.size / 2;
    SpriteDraw draw;
    draw.sprite = effectSprites[static_cast<std::size_t>(effect.Kind())];
    for (int i = 0, n = effect.PuffCount(); i < n; ++i) {
        const MapEffect::Puff& puff = effect.PuffAt(i);
        const Rect world{puff.position.x - half, puff.position.y - half, look.size, look.size};
        if (!Overlaps(world, visible)) continue;
        const float a = effect.PuffAlpha(i) * look.peakAlpha * alpha;
        if (a <= 0.004f) continue;
        draw.dest = camera->WorldToScreen(world);
        draw.tint = Color{255, 255, 255, 255}.WithAlpha(a);
        context.renderer.DrawSprite(draw);
        ++counts.puffs;
    }
}

void MapLayer::Draw(Engine::UI::DrawContext& context) {
    counts = {};
    if (camera == nullptr) return;
    if (resolvedFor != &context.renderer ||
        (grid != nullptr && borderSprites.size() != grid->spriteData.borders.size()))
        Resolve(context.renderer);
    const Rect screen = view != nullptr ? view->ScreenRect() : ScreenRect();
    // The view in front sets the same viewport later in the frame; this frame needs it now.
    camera->SetViewport(screen);
    context.renderer.FillRect(screen, MapArt::Sea);
    context.renderer.PushClip(screen);
    const Rect visible = camera->VisibleWorld();
    const float groupAlpha = context.alpha;

    SpriteDraw draw;
    draw.tint = Color{255, 255, 255, 255}.WithAlpha(groupAlpha);
    for (int row = 0; row < MapArt::TileRows; ++row) {
        for (int column = 0; column < MapArt::TileColumns; ++column) {
            const Rect world = MapArt::TileRect(column, row);
            if (!Overlaps(world, visible)) continue;
            draw.sprite = tiles[static_cast<std::size_t>(row * MapArt::TileColumns + column)];
            draw.dest = camera->WorldToScreen(world);
            context.renderer.DrawSprite(draw);
            ++counts.tiles;
        }
    }

    if (grid != nullptr) {
        const auto& cells = grid->AllCells();
        draw.sprite = cellSprite;
        for (const auto& cell : cells) {
            const Rect world = cell->WorldRect();
            if (!Overlaps(world, visible)) continue;
            const Color shade = cell->CellColor();
            const float a = cell->Alpha() * groupAlpha;
            if (shade.a == 0 || a <= 0) continue;
            draw.dest = camera->WorldToScreen(world);
            draw.tint = MapLayerFaded(shade, a);
            context.renderer.DrawSprite(draw);
            ++counts.cells;
        }
        for (const auto& cell : cells) {
            const int rule = cell->BorderRule();
            if (rule < 0 || static_cast<std::size_t>(rule) >= borderSprites.size() || borderSprites[static_cast<std::size_t>(rule)] < 0)
                continue;
            const Rect world = cell->WorldRect();
            if (!Overlaps(world, visible)) continue;
            draw.sprite = borderSprites[static_cast<std::size_t>(rule)];
            draw.dest = camera->WorldToScreen(world);
            draw.tint = MapLayerFaded(cell->BorderColor(), cell->Alpha() * groupAlpha);
            context.renderer.DrawSprite(draw);
            ++counts.borders;
        }
        for (const auto& cell : cells) {
            const float a = cell->Alpha() * groupAlpha;
            if (const MapEffect* cloud = cell->CrimeParticles()) DrawEffect(context, *cloud, a, visible);
        }
        for (const auto& cell : cells) {
            const float a = cell->Alpha() * groupAlpha;
            for (int tier = 0; tier < MapCell::HeatTiers; ++tier)
                if (const MapEffect* heat = cell->HeatParticles(tier)) DrawEffect(context, *heat, a, visible);
        }
    }
    if (particles != nullptr)
        for (const MapEffect& effect : particles->Effects()) DrawEffect(context, effect, groupAlpha, visible);
    context.renderer.PopClip();
}

}  // namespace UI
