#include "ui/map/CameraController.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/ui/OrthographicCamera.h"
#include "engine/ui/UISystem.h"
#include "ui/map/InputManager.h"

namespace UI {

namespace {
float Lerp(float a, float b, float t) { return a + (b - a) * t; }
}  // namespace

bool CameraController::MapScreenActive() const {
    return !mapScreenActive || mapScreenActive();
}

void CameraController::Update() {
    const Engine::UI::Vec2 scroll = input != nullptr ? input->ScrollDelta() : Engine::UI::Vec2{};
    const float pinch = input != nullptr ? input->PinchDelta() : 0;

    Engine::UI::Vec2 p = position - scroll;
    p.x = std::clamp(p.x, minPos.x * zoomQuotient, zoomQuotient * maxPos.x);
    p.y = std::clamp(p.y, minPos.y * zoomQuotient, zoomQuotient * maxPos.y);
    position = p;

    const bool active = MapScreenActive();
    zoomQuotient = active ? std::clamp(zoomQuotient + pinch, 0.0f, 1.0f) : 0.0f;
    orthographicSize = Lerp(zoomOutSize, zoomInSize, zoomQuotient);
    tilt = active ? Lerp(zoomOutTilt, zoomInTilt, zoomQuotient) : 0.0f;
    MoveCamera();
}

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
    const Engine::UI::Vec2 world{position.x, -position.y};
    if (!(camera->Position() == world)) camera->SetPosition(world);
}

}  // namespace UI
