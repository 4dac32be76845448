// CameraController: the orthographic camera over the world map. One finger pans it, two fingers
// (or the wheel) zoom it, within bounds that grow with the zoom: fully zoomed out the whole
// map is in view and the camera cannot pan; fully zoomed in it may pan from minPos to maxPos.
// Zooming in also tilts it (kept as a value: the flat map ignores it). The zoom only moves
// while the map screen (the home screen) is shown; elsewhere it returns to 0 (zoomed out).
//
// Each frame: position -= ScrollDelta, clamped to [minPos, maxPos] x the previous zoom
// quotient; ZoomQuotient += PinchDelta, clamped to 0..1; the orthographic size (half the view
// height, map units) runs from zoomOutSize to zoomInSize; then the engine camera follows. Map
// units: the map is centred on the origin, y up here (the engine camera's y points down, so it
// gets -y). On a screen wider than 9:16 the size shrinks so the map still fills the width.
//
// The map itself is drawn by the engine's CameraView (a world layer behind the screens) with
// the stand-in map image ("map_standin") below it, until the map's own drawing replaces it.
//
// A main-scene component beside the input manager. Whether the map screen is shown comes from
// the builder (the UI scene's home screen; without a test of its own the map always zooms).
// Main thread only.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/ui/Geometry.h"

namespace UmbrakInput {
class InputManager;
}

namespace Engine::UI {
class OrthographicCamera;
}

namespace UI {

// The stand-in map image and its size in map units.
inline constexpr const char* MapStandInSprite = "map_standin";
inline constexpr Engine::UI::Vec2 MapStandInSize{32, 57};

class CameraController final : public Engine::Component {
public:
    UmbrakInput::InputManager* input = nullptr;
    Engine::UI::OrthographicCamera* camera = nullptr;
    float zoomInSize = 10;
    float zoomOutSize = 26;
    float zoomInTilt = 30;
    float zoomOutTilt = 0;
    Engine::UI::Vec2 minPos{-10.4f, -18.5f};
    Engine::UI::Vec2 maxPos{10.4f, 18.5f};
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
