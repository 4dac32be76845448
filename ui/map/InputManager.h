// InputManager: runs the touch controller once per frame on the display's pointer input and
// publishes taps with their screen position (screens that wait for a tap listen here; they
// must tolerate repeated taps). PinchDelta and ScrollDelta are this frame's values for the map
// camera. Without a display (a plain headless run) nothing moves.
//
// A main-scene component (namespace UmbrakInput); it runs early in the frame (execution order)
// so the camera reads this frame's values. The UI system decides what lies on the UI. Main
// thread only.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/Geometry.h"
#include "ui/map/InputTouchController.h"

namespace Engine::UI {
class OrthographicCamera;
}

namespace UmbrakInput {

struct TapInfo {
    Engine::UI::Vec2 tapScreenPositon;
    // The map point under the tap (map units, y up) as the camera sees it now.
    Engine::UI::Vec2 GetWorldPos(const Engine::UI::OrthographicCamera& camera) const;
};

class InputManager final : public Engine::Component {
public:
    static constexpr int InputExecutionOrder = -100;

    InputManager();

    Utility::Event<const TapInfo&> OnTapped;

    float PinchDelta() const { return controller.FramePinchDelta(); }
    Engine::UI::Vec2 ScrollDelta() const { return controller.FrameScrollDelta(); }
    Detail::InputTouchController& Controller() { return controller; }

    int ExecutionOrder() const override { return InputExecutionOrder; }

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    void ForwardTap(Engine::UI::Vec2 position);

    Detail::InputTouchController controller;
};

}  // namespace UmbrakInput
