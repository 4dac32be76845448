// IPointerInput: fingers, the mouse, the wheel and typed text as the UI sees them in one frame.
//
// A driver fills it before each frame (engine/sdl from SDL events; engine/headless from tests and
// script steps), already converted to logical points. The mouse is pointer 0 while its left
// button is down; fingers are pointers 1, 2, ... A touch is delivered once (never also as a
// mouse event). Two fingers moving apart or together, or the mouse wheel on a desktop, give a
// pinch: Pinch() is the zoom factor of this frame (1 = none) about PinchCenter(). While two
// fingers pinch, their moves are not also reported as a one-finger drag. Main thread only.
#pragma once

#include <span>
#include <string_view>

#include "engine/ui/Geometry.h"

namespace Engine::UI {

struct PointerEvent {
    enum class Kind : unsigned char { Down, Move, Up, Cancel };
    Kind kind = Kind::Down;
    int pointerId = 0;
    Vec2 position;
};

class IPointerInput {
public:
    virtual ~IPointerInput() = default;

    // This frame's events, in the order they happened.
    virtual std::span<const PointerEvent> Events() const = 0;
    // Where the pointer is (the mouse hovers too); meaningful once it has moved.
    virtual Vec2 Position() const = 0;

    virtual float Pinch() const = 0;
    virtual Vec2 PinchCenter() const = 0;
    // Wheel movement of this frame in notches (x to the right, y away from the user), over
    // Position(). Scroll views scroll with it; a driver that maps the wheel to Pinch only may
    // leave it at zero.
    virtual Vec2 Wheel() const { return {}; }

    // UTF-8 text typed this frame while text input is on (the input field turns it on).
    virtual std::string_view TypedText() const = 0;
    virtual void StartTextInput(const Rect& field) = 0;
    virtual void StopTextInput() = 0;

    // Scripted input (test steps, bots) goes through the same queue as the device's: what is
    // injected now is delivered with the next frame's events, in order.
    virtual void Inject(const PointerEvent& event) = 0;
    virtual void InjectPinch(Vec2 center, float scale) = 0;
    virtual void InjectText(std::string_view utf8) = 0;
};

}  // namespace Engine::UI
