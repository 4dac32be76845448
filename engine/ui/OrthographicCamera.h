// OrthographicCamera: looks at a flat world (the map) from above. World units keep the
// screen's orientation (x right, y down). Position is the world point at the centre of the
// viewport; OrthographicSize is half the visible world height, limited to [min, max]; zooming
// in makes it smaller. With bounds set, the visible world rect stays inside them (centred on
// an axis where the view is larger than the bounds). The viewport is the screen rect it maps
// to (its CameraView sets it every frame; the whole reference screen until then).
// Main thread only.
#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/ui/Geometry.h"

namespace Engine::UI {

class OrthographicCamera final : public Engine::Component {
public:
    Vec2 Position() const { return position; }
    void SetPosition(Vec2 world);
    float OrthographicSize() const { return size; }
    void SetOrthographicSize(float halfHeight);
    void SetSizeLimits(float minHalfHeight, float maxHalfHeight);
    float MinSize() const { return minSize; }
    float MaxSize() const { return maxSize; }

    void SetBounds(const Rect& world);
    void ClearBounds();
    std::optional<Rect> Bounds() const { return bounds; }

    Rect Viewport() const { return viewport; }
    void SetViewport(const Rect& screen);

    // Screen points per world unit.
    float PointsPerUnit() const;
    Vec2 ScreenToWorld(Vec2 screen) const;
    Vec2 WorldToScreen(Vec2 world) const;
    Rect WorldToScreen(const Rect& world) const;
    Rect VisibleWorld() const;

    // Moves so the world follows a finger that moved by `screenDelta`.
    void Pan(Vec2 screenDelta);
    // Zooms by `factor` (> 1 zooms in) keeping the world point under `screenPoint` in place
    // (as far as the size limits and bounds allow).
    void ZoomBy(float factor, Vec2 screenPoint);

private:
    void Clamp();

    Vec2 position;
    float size = 480;
    float minSize = 1;
    float maxSize = 100000;
    std::optional<Rect> bounds;
    Rect viewport{0, 0, 540, 960};
};

}  // namespace Engine::UI
