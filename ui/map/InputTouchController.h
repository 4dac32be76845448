// InputTouchController: turns this frame's fingers into the map's three values — a scroll
// delta (one finger dragging), a pinch delta (two fingers moving apart or together, or the
// wheel on a desktop) and taps — in the units the camera consumes: a drag across 1/40 of the
// screen width scrolls one map unit, fingers moving apart by half the screen width zoom by 1.
// Screen y grows downwards; the scroll delta's y grows upwards, as the map's does.
//
// A finger that went down on the UI belongs to the UI for its whole life and is not counted
// (the UI takes a touch before the map does). The first frame of a two-finger gesture gives no
// pinch; a finger lifting out of a pinch restarts the drag where the other finger is. Three or
// more fingers leave the previous frame's values. Plain object; main thread only.
#pragma once

#include <array>
#include <functional>
#include <span>

#include "engine/core/Event.h"
#include "engine/ui/Geometry.h"
#include "engine/ui/IPointerInput.h"

namespace UmbrakInput::Detail {

class InputTouchController {
public:
    static constexpr float ScrollPerWidth = 40;
    static constexpr float PinchPerWidth = 2;
    // Zoom quotient per unit of wheel pinch factor (the driver's factor minus one).
    static constexpr float WheelSensitivity = 0.5f;
    // A finger that moves less than this between down and up is a tap.
    static constexpr float TapSlop = 10;

    explicit InputTouchController(float screenWidth);

    Utility::Event<Engine::UI::Vec2> OnTapped;

    float FramePinchDelta() const { return pinchDelta; }
    void SetFramePinchDelta(float value) { pinchDelta = value; }
    Engine::UI::Vec2 FrameScrollDelta() const { return scrollDelta; }
    void SetFrameScrollDelta(Engine::UI::Vec2 value) { scrollDelta = value; }
    void SetScreenWidth(float width);

    // One frame: the events in order, the wheel's pinch factor (1 = none) and whether a point
    // lies on the UI.
    void Step(std::span<const Engine::UI::PointerEvent> events, float wheelPinch,
              const std::function<bool(Engine::UI::Vec2)>& isOverUI);

    int ActiveTouches() const;

private:
    struct Finger {
        int id = -1;
        bool down = false;
        bool ignored = false;
        bool began = false;
        bool moved = false;
        bool travelled = false;
        Engine::UI::Vec2 position;
        Engine::UI::Vec2 pressPosition;
    };
    Finger* Find(int id);

    std::array<Finger, 10> fingers{};
    float pinchScaling;
    float scrollScaling;
    float pinchDelta = 0;
    Engine::UI::Vec2 scrollDelta;
    Engine::UI::Vec2 frameScrollPosition;
    float lastFramePinchDistance = 0;
    int lastCount = 0;
};

}  // namespace UmbrakInput::Detail
