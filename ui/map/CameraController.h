// CameraController: the orthographic camera over the world map. One finger pans it, two fingers
// (or the wheel) zoom it. The world is wider than a portrait screen, so it pans at every zoom:
// wherever the view stays on the world picture, and never beyond minPos..maxPos. Zooming in
// also tilts it (kept as a value: the flat map ignores it). The zoom only moves while the map
// screen (the home screen) is shown; elsewhere it returns to 0 (zoomed out).
//
// Each frame: ZoomQuotient += PinchDelta, clamped to 0..1; the orthographic size (half the view
// height, map units) runs from zoomOutSize to zoomInSize; position -= ScrollDelta turned into
// map units at that zoom (the map stays under the finger), clamped to what keeps the view on
// the picture; then the engine camera follows. Map
// units: the map is centred on the origin, y up here (the engine camera's y points down, so it
// gets -y). On a screen wider than 9:16 the size shrinks so the map still fills the width.
//
// The map itself is drawn by MapLayer (the world picture, the cells) and the engine's CameraView
// (a world layer behind the screens). The default bounds keep the view inside the world picture
// (MapArt::WorldRect) at every zoom on a 9:16 screen or taller: fully zoomed out the view is
// 52 units high of the picture's 54; fully zoomed in it pans to the picture's edges.
//
// A main-scene component beside the input manager. Whether the map screen is shown comes from
// the builder (the UI scene's home screen; without a test of its own the map always zooms).
// Main thread only.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/ui/Geometry.h"
#include "ui/map/MapArt.h"

namespace UmbrakInput {
class InputManager;
}

namespace Engine::UI {
class OrthographicCamera;
}

namespace UI {

// The pan bound at full zoom for a view of half height `zoomInSize` on a 9:16 screen: the view's
// edge reaches the world picture's edge (on taller screens the view is narrower and stays inside).
inline constexpr Engine::UI::Vec2 MapPanBound(float zoomInSize) {
    return {MapArt::WorldRect.w / 2 - zoomInSize * 9.0f / 16.0f, MapArt::WorldRect.h / 2 - zoomInSize};
}

class CameraController final : public Engine::Component {
public:
    UmbrakInput::InputManager* input = nullptr;
    Engine::UI::OrthographicCamera* camera = nullptr;
    float zoomInSize = 10;
    float zoomOutSize = 26;
    float zoomInTilt = 30;
    float zoomOutTilt = 0;
    Engine::UI::Vec2 minPos{-MapPanBound(10).x, -MapPanBound(10).y};
    Engine::UI::Vec2 maxPos = MapPanBound(10);
    float zPos = -10;
    // Whether the map screen is shown; unset: always.
    std::function<bool()> mapScreenActive;

    float ZoomQuotient() const { return zoomQuotient; }
    void SetZoomQuotient(float value) { zoomQuotient = value; }
    Engine::UI::Vec2 Position() const { return position; }
    void SetPosition(Engine::UI::Vec2 value) { position = value; }
    float OrthographicSize() const { return orthographicSize; }
    float TiltDegrees() const { return tilt; }
    // The size the engine camera gets on a screen of that size (smaller on wide screens).
    float CameraSize(Engine::UI::Vec2 screen) const;
    // Map units per scroll unit: a drag moves the map as far as the finger went.
    float FingerScale(Engine::UI::Vec2 screen) const;
    // How far the position may go from the centre, each way, with the view on the picture.
    Engine::UI::Vec2 PanLimit(Engine::UI::Vec2 screen) const;

protected:
    void Update() override;

private:
    bool MapScreenActive() const;
    void MoveCamera();

    Engine::UI::Vec2 position;
    float zoomQuotient = 0;
    float orthographicSize = 26;
    float tilt = 0;
};

}  // namespace UI
