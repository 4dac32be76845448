/*
 * Turns an image's settings into at most one FillRect or DrawSprite call per draw. Draw hands the
 * graphic's own rect to DrawAt, which fits that rect to the sprite's aspect before it scales the
 * slice borders to it. Resolve caches the sprite id, and SetSprite drops the cache when the name
 * changes.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace Engine::UI {

void Image::SetSprite(std::string_view name) {
    if (name == spriteName) return;
    spriteName.assign(name);
    resolvedFor = nullptr;
}

SpriteId Image::Resolve(IRenderer& renderer) {
    // The renderer's address is the cache key, so drawing through another renderer looks the name
    // up again.
    if (resolvedFor != &renderer) {
        sprite = renderer.FindSprite(spriteName);
        resolvedFor = &renderer;
    }
    return sprite;
}

void Image::Draw(DrawContext& context) {
    DrawAt(context, ScreenRect());
}

void Image::DrawAt(DrawContext& context, Rect dest) {
    if (dest.w <= 0 || dest.h <= 0) return;
    const Color tint = DrawColor(context);
    if (tint.a == 0) return;
    IRenderer& r = context.renderer;
    if (spriteName.empty()) {
        // A plain rect can still be cut as a bar.
        if (fill == FillMethod::Horizontal) {
            const float w = dest.w * fillAmount;
            // Right() has to be read before the width shrinks: x 100, width 200 and amount 0.25
            // give x 250, width 50.
            if (fillOrigin == 1) dest.x = dest.Right() - w;
            dest.w = w;
        } else if (fill == FillMethod::Vertical) {
            const float h = dest.h * fillAmount;
            if (fillOrigin == 0) dest.y = dest.Bottom() - h;
            dest.h = h;
        }
        if (dest.w > 0 && dest.h > 0) r.FillRect(dest, tint);
        return;
    }
    SpriteDraw draw;
    draw.sprite = Resolve(r);
    if (preserveAspect) {
        const Vec2 size = r.SpriteSize(draw.sprite);
        if (size.x > 0 && size.y > 0) {
            // The smaller ratio keeps the whole sprite inside: 64x64 in 200x100 scales by 1.5625
            // to 100x100, moved in 50 from the left.
            const float s = std::min(dest.w / size.x, dest.h / size.y);
            const Vec2 fitted{size.x * s, size.y * s};
            dest = {dest.x + (dest.w - fitted.x) / 2, dest.y + (dest.h - fitted.y) / 2, fitted.x, fitted.y};
        }
    }
    draw.dest = dest;
    draw.tint = tint;
    if (sliced) {
        Insets borders = slice ? *slice : r.SpriteBorders(draw.sprite);
        // Corners never overlap: on a rect smaller than the borders they shrink evenly.
        const float sx = borders.left + borders.right > dest.w ? dest.w / (borders.left + borders.right) : 1.0f;
        const float sy = borders.top + borders.bottom > dest.h ? dest.h / (borders.top + borders.bottom) : 1.0f;
        // Both borders of an axis share one factor: 20 + 20 on a width of 30 become 15 + 15.
        borders = {borders.left * sx, borders.top * sy, borders.right * sx, borders.bottom * sy};
        draw.slice = borders;
    }
    draw.fill = fill;
    draw.fillAmount = fillAmount;
    draw.fillOrigin = fillOrigin;
    draw.rotationDegrees = rotation;
    r.DrawSprite(draw);
}

}  // namespace Engine::UI
