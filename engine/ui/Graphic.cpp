/*
 * Answers where a graphic is on screen, whether a point hits it, and which colour it is finally
 * drawn in.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/RectTransform.h"

namespace Engine::UI {

Graphic::Graphic() : rect(&RectOf(Object())) {}

Rect Graphic::ScreenRect() const {
    return rect->WorldRect();
}

bool Graphic::RaycastHit(Vec2 point) const {
    return rect->WorldRect().Contains(point);
}

Color Graphic::DrawColor(const DrawContext& context, Color base) const {
    const Color c = Multiply(base, tint);
    // Adding 0.5 rounds to nearest: alpha 255 under a group alpha of 0.5 gives 128.
    return {c.r, c.g, c.b, static_cast<std::uint8_t>(static_cast<float>(c.a) * context.alpha + 0.5f)};
}

}  // namespace Engine::UI
