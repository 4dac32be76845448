/*
 * Converts between screen points and a flat world using a single scale, the viewport height over
 * the visible world height, with the viewport's centre on the camera position. Setters store their
 * value and end in Clamp, which may shrink the view and move it back inside the bounds.
 * Conversions only read that state.
 */
#include "engine/ui/OrthographicCamera.h"

#include <algorithm>

namespace Engine::UI {

void OrthographicCamera::SetPosition(Vec2 world) {
    position = world;
    Clamp();
}

void OrthographicCamera::SetOrthographicSize(float halfHeight) {
    size = std::clamp(halfHeight, minSize, maxSize);
    Clamp();
}

void OrthographicCamera::SetSizeLimits(float minHalfHeight, float maxHalfHeight) {
    // The positive floor keeps PointsPerUnit from dividing by zero, and raising the maximum to the
    // minimum keeps std::clamp's range ordered.
    minSize = std::max(0.0001f, minHalfHeight);
    maxSize = std::max(minSize, maxHalfHeight);
    SetOrthographicSize(size);
}

void OrthographicCamera::SetBounds(const Rect& world) {
    bounds = world;
    Clamp();
}

void OrthographicCamera::ClearBounds() {
    // Size and position stay as Clamp last left them.
    bounds.reset();
}

void OrthographicCamera::SetViewport(const Rect& screen) {
    if (screen == viewport || screen.w <= 0 || screen.h <= 0) return;
    viewport = screen;
    Clamp();
}

float OrthographicCamera::PointsPerUnit() const {
    return viewport.h / (2 * size);
}

Vec2 OrthographicCamera::ScreenToWorld(Vec2 screen) const {
    const float k = 1 / PointsPerUnit();
    const Vec2 c = viewport.Center();
    return {position.x + (screen.x - c.x) * k, position.y + (screen.y - c.y) * k};
}

Vec2 OrthographicCamera::WorldToScreen(Vec2 world) const {
    const float k = PointsPerUnit();
    const Vec2 c = viewport.Center();
    return {c.x + (world.x - position.x) * k, c.y + (world.y - position.y) * k};
}

Rect OrthographicCamera::WorldToScreen(const Rect& world) const {
    const Vec2 p = WorldToScreen(Vec2{world.x, world.y});
    const float k = PointsPerUnit();
    return {p.x, p.y, world.w * k, world.h * k};
}

Rect OrthographicCamera::VisibleWorld() const {
    const float k = 1 / PointsPerUnit();
    const float w = viewport.w * k;
    const float h = viewport.h * k;
    return {position.x - w / 2, position.y - h / 2, w, h};
}

void OrthographicCamera::Pan(Vec2 screenDelta) {
    const float k = 1 / PointsPerUnit();
    // The camera moves against the finger: at 2 points per unit, a drag 10 points right moves it 5
    // units left.
    SetPosition({position.x - screenDelta.x * k, position.y - screenDelta.y * k});
}

void OrthographicCamera::ZoomBy(float factor, Vec2 screenPoint) {
    if (factor <= 0) return;
    // With position x 0, size 480 and the default viewport, zooming by 2 at screen x 370 reads
    // anchor 100, then 50 after resizing, so the camera moves 50 right.
    const Vec2 anchor = ScreenToWorld(screenPoint);
    size = std::clamp(size / factor, minSize, maxSize);
    // Put the anchor back under the point, then respect the bounds.
    const Vec2 moved = ScreenToWorld(screenPoint);
    position = {position.x + anchor.x - moved.x, position.y + anchor.y - moved.y};
    Clamp();
}

void OrthographicCamera::Clamp() {
    if (!bounds) return;
    const Rect b = *bounds;
    // A view taller than the bounds shrinks to them first, if the limits allow.
    const float aspect = viewport.w / viewport.h;
    // Bounds of 900 by 2000 with aspect 0.5625 allow min(1000, 800) = 800.
    float maxHalf = b.h / 2;
    if (aspect > 0) maxHalf = std::min(maxHalf, b.w / (2 * aspect));
    if (size > maxHalf && maxHalf >= minSize) size = maxHalf;
    const Rect v = VisibleWorld();
    auto axis = [](float& p, float half, float lo, float hi) {
        if (hi - lo <= 2 * half) p = (lo + hi) / 2;
        else p = std::clamp(p, lo + half, hi - half);
    };
    axis(position.x, v.w / 2, b.x, b.Right());
    axis(position.y, v.h / 2, b.y, b.Bottom());
}

}  // namespace Engine::UI
