// SdlPointerInput: the IPointerInput of the SDL driver, filled from SDL's mouse, touch, wheel and
// text events and from scripted injections, in logical points.
//
// The mouse is pointer 0 while its left button is down (it only hovers otherwise); fingers are
// pointers 1, 2, ... (the lowest free number). Touches arrive once: the driver turns off SDL's
// touch-to-mouse events and mouse events that SDL synthesizes from touches are ignored. When a
// second finger lands the two pinch: the first finger's press is cancelled and neither finger
// reports moves until both are lifted. The wheel pinches about the mouse. Everything collected
// between two frames (device events and injections, in arrival order) is what BeginFrame makes
// this frame's. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/IPointerInput.h"

union SDL_Event;

namespace Engine {

class SdlPointerInput final : public UI::IPointerInput {
public:
    // Zoom factor per wheel notch.
    static constexpr float WheelStep = 1.1f;

    SdlPointerInput();

    // How window coordinates (SDL's mouse events) map to logical points, and the logical size
    // (touch positions are fractions of the window). The display sets it on every size change.
    void SetMapping(float pointsPerWindowUnitX, float pointsPerWindowUnitY, UI::Vec2 logicalSize);
    // Takes the event if it is pointer, wheel or text input; returns whether it did.
    bool Handle(const SDL_Event& event);

    void BeginFrame();
    void EndFrame();

    std::span<const UI::PointerEvent> Events() const override { return frameEvents; }
    UI::Vec2 Position() const override { return position; }
    float Pinch() const override { return framePinch; }
    UI::Vec2 PinchCenter() const override { return framePinchCenter; }
    std::string_view TypedText() const override { return frameText; }
    void StartTextInput(const UI::Rect& field) override;
    void StopTextInput() override;
    bool TextInputActive() const { return textInput; }

    void Inject(const UI::PointerEvent& event) override;
    void InjectPinch(UI::Vec2 center, float scale) override;
    void InjectText(std::string_view utf8) override;

private:
    struct Finger {
        std::int64_t id = 0;  // SDL_FingerID
        int pointer = 0;
        UI::Vec2 position;
        bool pressed = false;  // its Down was reported (and no Up or Cancel yet)
    };

    UI::Vec2 FromWindow(int x, int y) const;
    UI::Vec2 FromTouch(float x, float y) const;
    void Push(UI::PointerEvent::Kind kind, int pointer, UI::Vec2 at);
    Finger* FindFinger(std::int64_t id);
    void FingerDown(std::int64_t id, UI::Vec2 at);
    void FingerMove(std::int64_t id, UI::Vec2 at);
    void FingerUp(std::int64_t id, UI::Vec2 at);
    void AddPinch(UI::Vec2 center, float factor);

    float pointsPerUnitX = 1;
    float pointsPerUnitY = 1;
    UI::Vec2 logical{540, 960};

    std::vector<UI::PointerEvent> pendingEvents;
    std::vector<UI::PointerEvent> frameEvents;
    std::string pendingText;
    std::string frameText;
    float pendingPinch = 1;
    UI::Vec2 pendingPinchCenter;
    float framePinch = 1;
    UI::Vec2 framePinchCenter;
    UI::Vec2 position;
    UI::Vec2 injectedPosition;
    bool hasInjectedPosition = false;

    bool mouseDown = false;
    std::vector<Finger> fingers;
    bool pinching = false;
    float pinchDistance = 0;
    bool textInput = false;
};

}  // namespace Engine
