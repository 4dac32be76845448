/*
 * Draws one frame of the map from back to front: sea fill, picture tiles, cell shading, borders,
 * clouds, fires, then the ambient effects, all clipped to one screen rect. Draw sets the camera's
 * viewport first, because the visible rect it hands on and the conversions from world to screen
 * depend on it. Resolve looks the sprite ids up ahead, and the drawing code indexes them by tile,
 * effect kind, border rule and shade. Alpha is multiplied on the way down, from the graphic
 * through the cell to the puff.
 */
#include "ui/map/MapLayer.h"

#include <algorithm>
#include <cmath>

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

// Fills the id tables in the order of their sources, so a tile, effect kind, rule or shade index
// works unchanged on both sides. The two lists taken from the grid are cleared first, since Draw
// calls this again for another renderer or when a list's length changes.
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
    shadeSprites.clear();
    if (grid != nullptr) {
        // A rule without a sprite name keeps its place with -1, which sends DrawBorder to the
        // bands; leaving it out would shift the ids of the rules after it.
        for (const MapBorderRule& rule : grid->spriteData.borders)
            borderSprites.push_back(rule.sprite.empty() ? -1 : renderer.FindSprite(rule.sprite));
        for (const std::string& shade : grid->spriteData.shadeSprites) shadeSprites.push_back(renderer.FindSprite(shade));
    }
}

// Each puff is a square of the look's size centred on its position and tested against the visible
// rect on its own, so an effect partly in view draws just the puffs that can be seen.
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
        // Less than about one step of an 8-bit alpha (1/255 is 0.0039) would not show: 0.1 * 0.5 *
        // 0.05 gives 0.0025 and is dropped.
        if (a <= 0.004f) continue;
        draw.dest = camera->WorldToScreen(world);
        // Whole points: a puff keeps one pixel size as it drifts, so it stays on one raster.
        draw.dest = {std::round(draw.dest.x), std::round(draw.dest.y), std::round(draw.dest.w), std::round(draw.dest.h)};
        // Never fully opaque: a texture that switches between modulated and plain draws makes the
        // software renderer plan its copy again (and allocate) at every switch.
        draw.tint = Color{255, 255, 255, 254}.WithAlpha(a);
        context.renderer.DrawSprite(draw);
        ++counts.puffs;
    }
}

// A rule index that is negative or past the list draws nothing. The same check covers
// borderSprites, because Draw resolves again whenever its size differs from the rule list's.
void MapLayer::DrawBorder(Engine::UI::DrawContext& context, const MapCell& cell, float alpha) {
    const int rule = cell.BorderRule();
    if (rule < 0 || static_cast<std::size_t>(rule) >= grid->spriteData.borders.size()) return;
    const Rect world = cell.WorldRect();
    const Rect dest = camera->WorldToScreen(world);
    const Color tint = MapLayerFaded(cell.BorderColor(), alpha);
    if (const Engine::UI::SpriteId picture = borderSprites[static_cast<std::size_t>(rule)]; picture >= 0) {
        SpriteDraw draw;
        draw.sprite = picture;
        draw.dest = dest;
        draw.tint = tint;
        context.renderer.DrawSprite(draw);
        ++counts.borders;
        return;
    }
    // Without a picture the rule's sides are drawn as bands: a solid edge and a faint glow
    // inside it. Thin fills cost a fraction of a cell-sized blended picture.
    const MapBorderRule& sides = grid->spriteData.borders[static_cast<std::size_t>(rule)];
    // A rule with neither picture nor sides draws nothing and is not counted.
    if (!(sides.up || sides.down || sides.left || sides.right)) return;
    // Both thicknesses follow the cell's width on screen, with a floor of 1.5 that keeps them
    // visible when cells get small: a cell 40 wide gets an edge of 3.2 and a glow of 4.8, one 10
    // wide gets 1.5 for both.
    const float edge = std::max(1.5f, dest.w * 0.08f);
    const float glow = std::max(1.5f, dest.w * 0.12f);
    const Color glowTint = MapLayerFaded(cell.BorderColor(), alpha * 0.35f);
    // The bands stay inside the cell's rect, and the glow starts where the edge ends: with
    // Bottom() at 100 and a width of 40, the lower edge fills 96.8 to 100 and its glow 92 to 96.8.
    auto band = [&](bool on, Rect solid, Rect inner) {
        if (!on) return;
        context.renderer.FillRect(solid, tint);
        context.renderer.FillRect(inner, glowTint);
    };
    band(sides.up, {dest.x, dest.y, dest.w, edge}, {dest.x, dest.y + edge, dest.w, glow});
    band(sides.down, {dest.x, dest.Bottom() - edge, dest.w, edge}, {dest.x, dest.Bottom() - edge - glow, dest.w, glow});
    band(sides.left, {dest.x, dest.y, edge, dest.h}, {dest.x + edge, dest.y, glow, dest.h});
    band(sides.right, {dest.Right() - edge, dest.y, edge, dest.h}, {dest.Right() - edge - glow, dest.y, glow, dest.h});
    ++counts.borders;
}

// Shading, borders, clouds and fires each get their own pass over the slots, so no cell's shading
// can cover the border or the effects of a neighbour drawn before it.
void MapLayer::DrawCells(Engine::UI::DrawContext& context, const Rect& visible, float groupAlpha) {
    // Only the slots the camera sees, one cell per slot (the latest gate's): where gates share a
    // town its cells are drawn once. Effects drift, so their slots reach a little further.
    auto range = [](float from, float to, float offset, int limit, int margin, int& lo, int& hi) {
        // World zero is the middle of the grid and one unit is one slot, so adding half the grid's
        // size gives slot numbers: a view from -10.5 to 10.5 over 80 columns gives 29 to 51. The
        // clamps keep GetCell on the grid; a view far off to one side leaves lo above hi, and the
        // loops do not run.
        lo = std::max(0, static_cast<int>(std::floor(from + offset)) - margin);
        hi = std::min(limit - 1, static_cast<int>(std::ceil(to + offset)) + margin);
    };
    int x0, x1, y0, y1;
    range(visible.x, visible.Right(), MapCoordinates::Columns * 0.5f, MapCoordinates::Columns, 0, x0, x1);
    range(visible.y, visible.Bottom(), MapCoordinates::Rows * 0.5f, MapCoordinates::Rows, 0, y0, y1);
    SpriteDraw draw;
    draw.sprite = cellSprite;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const MapCell* cell = grid->GetCell(x, y);
            if (cell == nullptr) continue;
            const Rect world = cell->WorldRect();
            if (!Overlaps(world, visible)) continue;
            const Color shade = cell->CellColor();
            const float a = cell->Alpha() * groupAlpha;
            // Skips the shading alone; the later passes still handle this cell's border and
            // effects.
            if (shade.a == 0 || a <= 0) continue;
            draw.dest = camera->WorldToScreen(world);
            const int picture = grid->spriteData.ShadeIndex(cell->Population());
            // An index that is negative or past the list falls back to the plain sprite tinted
            // with the cell's colour. The draw is reused from cell to cell, so both branches must
            // set sprite and tint.
            if (picture >= 0 && static_cast<std::size_t>(picture) < shadeSprites.size()) {
                draw.sprite = shadeSprites[static_cast<std::size_t>(picture)];
                // Coloured already; only a hiding cell fades (never quite opaque, see DrawEffect).
                draw.tint = a >= 1 ? Color{255, 255, 255, 255} : Color{255, 255, 255, 254}.WithAlpha(a);
            } else {
                draw.sprite = cellSprite;
                draw.tint = MapLayerFaded(shade, a);
            }
            context.renderer.DrawSprite(draw);
            ++counts.cells;
        }
    }
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (const MapCell* cell = grid->GetCell(x, y); cell != nullptr && Overlaps(cell->WorldRect(), visible))
                DrawBorder(context, *cell, cell->Alpha() * groupAlpha);
    // Two slots wider on each side, 27 to 53 for the view above, and without testing the cell's
    // own rect: a cell just outside the view may own a puff that has drifted in.
    range(visible.x, visible.Right(), MapCoordinates::Columns * 0.5f, MapCoordinates::Columns, 2, x0, x1);
    range(visible.y, visible.Bottom(), MapCoordinates::Rows * 0.5f, MapCoordinates::Rows, 2, y0, y1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (const MapCell* cell = grid->GetCell(x, y))
                if (const MapEffect* cloud = cell->CrimeParticles()) DrawEffect(context, *cloud, cell->Alpha() * groupAlpha, visible);
    // A pass of its own puts the fires over all the clouds, a neighbour's included. Several tiers
    // of one cell may burn at once; higher tiers are drawn over lower ones.
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (const MapCell* cell = grid->GetCell(x, y))
                for (int tier = 0; tier < MapCell::HeatTiers; ++tier)
                    if (const MapEffect* heat = cell->HeatParticles(tier))
                        DrawEffect(context, *heat, cell->Alpha() * groupAlpha, visible);
}

void MapLayer::Draw(Engine::UI::DrawContext& context) {
    // Reset before the early return, so LastCounts reads zero after a frame without a camera.
    counts = {};
    if (camera == nullptr) return;
    // The size tests also catch a grid that was attached after the first resolve.
    if (resolvedFor != &context.renderer ||
        (grid != nullptr && (borderSprites.size() != grid->spriteData.borders.size() ||
                             shadeSprites.size() != grid->spriteData.shadeSprites.size())))
        Resolve(context.renderer);
    const Rect screen = view != nullptr ? view->ScreenRect() : ScreenRect();
    // The view in front sets the same viewport later in the frame; this frame needs it now.
    camera->SetViewport(screen);
    context.renderer.FillRect(screen, MapArt::Sea);
    // Paired with the PopClip at the end; a return in between would leave the clip in force for
    // whatever is drawn next.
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

    if (grid != nullptr) DrawCells(context, visible, groupAlpha);
    if (particles != nullptr)
        for (const MapEffect& effect : particles->Effects()) DrawEffect(context, effect, groupAlpha, visible);
    context.renderer.PopClip();
}

}  // namespace UI
