/*
 * Turns pinch and scroll input into a zoom and a clamped map position, then writes both to the
 * camera. Each update settles the zoom first, because the finger scale and the pan limits are
 * computed from it.
 */
#include "ui/map/CameraController.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/ui/OrthographicCamera.h"
#include "engine/ui/UISystem.h"
#include "ui/map/InputManager.h"
#include "ui/map/InputTouchController.h"

namespace UI {

namespace {
float Lerp(float a, float b, float t) { return a + (b - a) * t; }
}  // namespace

// With no callback set, the map counts as active.
bool CameraController::MapScreenActive() const {
    return !mapScreenActive || mapScreenActive();
}

void CameraController::Update() {
    const Engine::UI::Vec2 scroll = input != nullptr ? input->ScrollDelta() : Engine::UI::Vec2{};
    const float pinch = input != nullptr ? input->PinchDelta() : 0;

    const bool active = MapScreenActive();
    // Leaving the map screen drops the zoom to 0, so the map returns zoomed out.
    zoomQuotient = active ? std::clamp(zoomQuotient + pinch, 0.0f, 1.0f) : 0.0f;
    orthographicSize = Lerp(zoomOutSize, zoomInSize, zoomQuotient);
    tilt = active ? Lerp(zoomOutTilt, zoomInTilt, zoomQuotient) : 0.0f;

    // The map is wider than a portrait screen at every zoom: the finger pans wherever the view
    // stays on the world picture (and within minPos..maxPos), zoomed out too.
    const Engine::UI::Vec2 screen = Engine::UI::UISystem::Instance().ScreenSize();
    const Engine::UI::Vec2 limit = PanLimit(screen);
    Engine::UI::Vec2 p = position - scroll * FingerScale(screen);
    // std::clamp needs low <= high. The limit is never negative, so bounds with minPos <= 0 <=
    // maxPos satisfy this; a limit of 0 pins the axis to the centre.
    p.x = std::clamp(p.x, std::max(minPos.x, -limit.x), std::min(maxPos.x, limit.x));
    p.y = std::clamp(p.y, std::max(minPos.y, -limit.y), std::min(maxPos.y, limit.y));
    position = p;
    MoveCamera();
}

float CameraController::FingerScale(Engine::UI::Vec2 screen) const {
    if (screen.x <= 0 || screen.y <= 0) return 1;
    // Scroll units back to screen points, then to map units at this zoom.
    const float points = screen.x / UmbrakInput::Detail::InputTouchController::ScrollPerWidth;
    // The view is twice the camera size high, so at size 5 on a 1000-point-high screen one point
    // moves 0.01 map units.
    return points * 2 * CameraSize(screen) / screen.y;
}

// The distance the centre may move before the view's edge passes the world's; 0 when the view is
// larger than the world.
Engine::UI::Vec2 CameraController::PanLimit(Engine::UI::Vec2 screen) const {
    const float halfHeight = CameraSize(screen);
    const float halfWidth = screen.y > 0 ? halfHeight * screen.x / screen.y : halfHeight * 9.0f / 16.0f;
    return {std::max(0.0f, MapArt::WorldRect.w / 2 - halfWidth), std::max(0.0f, MapArt::WorldRect.h / 2 - halfHeight)};
}

// Screens squatter than 16:9 portrait get a smaller size, which keeps the visible width constant.
// At 4:3, size 10 becomes 7.5, and the half width stays 7.5 * 3/4 = 10 * 9/16 = 5.625.
float CameraController::CameraSize(Engine::UI::Vec2 screen) const {
    if (screen.x <= 0 || screen.y <= 0) return orthographicSize;
    const float aspect = screen.y / screen.x;
    constexpr float reference = 16.0f / 9.0f;
    return aspect < reference ? orthographicSize * aspect / reference : orthographicSize;
}

void CameraController::MoveCamera() {
    if (camera == nullptr) return;
    const Engine::UI::Vec2 screen = Engine::UI::UISystem::Instance().ScreenSize();
    const float size = CameraSize(screen);
    if (camera->OrthographicSize() != size) camera->SetOrthographicSize(size);
    // The vertical axis is flipped between position and the camera.
    const Engine::UI::Vec2 world{position.x, -position.y};
    if (!(camera->Position() == world)) camera->SetPosition(world);
}

}  // namespace UI
