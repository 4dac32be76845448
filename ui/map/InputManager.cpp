/*
 * Each frame hands the display's pointer events to the touch controller, which works out the
 * deltas and taps; taps come back through ForwardTap and go out as TapInfo.
 */
#include "ui/map/InputManager.h"

#include "engine/core/Application.h"
#include "engine/ui/IDisplay.h"
#include "engine/ui/OrthographicCamera.h"
#include "engine/ui/UISystem.h"

namespace UmbrakInput {

Engine::UI::Vec2 TapInfo::GetWorldPos(const Engine::UI::OrthographicCamera& camera) const {
    const Engine::UI::Vec2 world = camera.ScreenToWorld(tapScreenPositon);
    return {world.x, -world.y};
}

// The reference width serves only until an Update finds a display.
InputManager::InputManager() : controller(Engine::UI::UISystem::ReferenceSize.x) {}

void InputManager::Awake() { controller.OnTapped.Add(this, &InputManager::ForwardTap); }

void InputManager::OnDestroy() { controller.OnTapped.Remove(this, &InputManager::ForwardTap); }

void InputManager::ForwardTap(Engine::UI::Vec2 position) { OnTapped.Raise(TapInfo{position}); }

void InputManager::Update() {
    Engine::UI::IDisplay* display = App().Display();
    if (display == nullptr) {
        // Zeroed because the controller keeps its last deltas, which would otherwise go on moving
        // the camera.
        controller.SetFrameScrollDelta({});
        controller.SetFramePinchDelta(0);
        return;
    }
    // Set before Step, which scales this frame's deltas by it.
    controller.SetScreenWidth(display->LogicalSize().x);
    Engine::UI::IPointerInput& pointer = display->Pointer();
    controller.Step(pointer.Events(), pointer.Pinch(),
                    [](Engine::UI::Vec2 p) { return Engine::UI::UISystem::Instance().IsOverUI(p); });
}

}  // namespace UmbrakInput
