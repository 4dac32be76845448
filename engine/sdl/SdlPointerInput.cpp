/*
 * Turns SDL events and scripted input into pointer events, text and a zoom factor that stay fixed
 * for a frame. Handle and the Inject methods add to a pending set, BeginFrame moves that set into
 * the frame's, and EndFrame empties the frame's. The position is the exception: device events
 * change it at once, while an injected one waits for BeginFrame. Mouse and finger state persists
 * across frames, so each press can be matched with its release or cancel.
 */
#include "engine/sdl/SdlPointerInput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
float Distance(UI::Vec2 a, UI::Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}
UI::Vec2 Midpoint(UI::Vec2 a, UI::Vec2 b) {
    return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}
}  // namespace

// Both buffers of a pair are reserved because BeginFrame swaps them, so each takes its turn at
// collecting.
SdlPointerInput::SdlPointerInput() {
    pendingEvents.reserve(64);
    frameEvents.reserve(64);
    pendingText.reserve(64);
    frameText.reserve(64);
    fingers.reserve(10);
}

void SdlPointerInput::SetMapping(float pointsPerWindowUnitX, float pointsPerWindowUnitY, UI::Vec2 logicalSize) {
    pointsPerUnitX = pointsPerWindowUnitX;
    pointsPerUnitY = pointsPerWindowUnitY;
    logical = logicalSize;
}

// With a factor of 0.5, window x 200 becomes 100 points.
UI::Vec2 SdlPointerInput::FromWindow(int x, int y) const {
    return {static_cast<float>(x) * pointsPerUnitX, static_cast<float>(y) * pointsPerUnitY};
}

UI::Vec2 SdlPointerInput::FromTouch(float x, float y) const {
    return {x * logical.x, y * logical.y};
}

void SdlPointerInput::Push(UI::PointerEvent::Kind kind, int pointer, UI::Vec2 at) {
    pendingEvents.push_back({kind, pointer, at});
}

bool SdlPointerInput::Handle(const SDL_Event& event) {
    using Kind = UI::PointerEvent::Kind;
    switch (event.type) {
        case SDL_MOUSEMOTION:
            // Returning true still marks the event as taken, though the finger events are what
            // count.
            if (event.motion.which == SDL_TOUCH_MOUSEID) return true;
            position = FromWindow(event.motion.x, event.motion.y);
            if (mouseDown) Push(Kind::Move, 0, position);
            return true;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which == SDL_TOUCH_MOUSEID) return true;
            if (event.button.button != SDL_BUTTON_LEFT) return true;
            position = FromWindow(event.button.x, event.button.y);
            if (!mouseDown) {
                mouseDown = true;
                Push(Kind::Down, 0, position);
            }
            return true;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID) return true;
            if (event.button.button != SDL_BUTTON_LEFT) return true;
            position = FromWindow(event.button.x, event.button.y);
            // A release without a recorded press only moves the position, so an Up always follows
            // a Down.
            if (mouseDown) {
                mouseDown = false;
                Push(Kind::Up, 0, position);
            }
            return true;
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) return true;
            float notches = event.wheel.preciseY;
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            // Notches compound: two give 1.1 * 1.1 = 1.21, and minus two give the inverse, so
            // scrolling back restores the zoom.
            if (notches != 0) AddPinch(position, std::pow(WheelStep, notches));
            return true;
        }
        case SDL_FINGERDOWN:
            FingerDown(event.tfinger.fingerId, FromTouch(event.tfinger.x, event.tfinger.y));
            return true;
        case SDL_FINGERMOTION:
            FingerMove(event.tfinger.fingerId, FromTouch(event.tfinger.x, event.tfinger.y));
            return true;
        case SDL_FINGERUP:
            FingerUp(event.tfinger.fingerId, FromTouch(event.tfinger.x, event.tfinger.y));
            return true;
        case SDL_TEXTINPUT:
            // Typed text is dropped unless a field has asked for it; InjectText skips this check.
            if (textInput) pendingText.append(event.text.text);
            return true;
        default:
            return false;
    }
}

// The result points into the vector, so it is good only until a finger is added or erased.
SdlPointerInput::Finger* SdlPointerInput::FindFinger(std::int64_t id) {
    for (Finger& f : fingers)
        if (f.id == id) return &f;
    return nullptr;
}

void SdlPointerInput::FingerDown(std::int64_t id, UI::Vec2 at) {
    position = at;
    if (FindFinger(id) != nullptr) return;
    // If pointers 1 and 2 are down and 1 lifts, the next finger gets 1 again.
    int pointer = 1;
    while (std::any_of(fingers.begin(), fingers.end(), [&](const Finger& f) { return f.pointer == pointer; }))
        ++pointer;
    fingers.push_back({id, pointer, at, false});
    if (pinching) return;  // a third finger joins nothing
    if (fingers.size() == 2) {
        pinching = true;
        pinchDistance = Distance(fingers[0].position, fingers[1].position);
        for (Finger& f : fingers)
            if (f.pressed) {
                f.pressed = false;
                Push(UI::PointerEvent::Kind::Cancel, f.pointer, f.position);
            }
        return;
    }
    // Without a pinch this is the only finger down, as a second one starts a pinch that outlasts
    // it.
    fingers.back().pressed = true;
    Push(UI::PointerEvent::Kind::Down, pointer, at);
}

void SdlPointerInput::FingerMove(std::int64_t id, UI::Vec2 at) {
    Finger* finger = FindFinger(id);
    if (finger == nullptr) return;
    finger->position = at;
    position = at;
    if (pinching && fingers.size() >= 2 && (finger == &fingers[0] || finger == &fingers[1])) {
        const float distance = Distance(fingers[0].position, fingers[1].position);
        // A zero distance would divide by zero or turn the whole frame's product into 0.
        if (pinchDistance > 0 && distance > 0)
            AddPinch(Midpoint(fingers[0].position, fingers[1].position), distance / pinchDistance);
        // Each move is measured against the last, so 100 to 110 to 121 multiplies 1.1 by 1.1,
        // which is 1.21 in total.
        pinchDistance = distance;
        return;
    }
    if (finger->pressed) Push(UI::PointerEvent::Kind::Move, finger->pointer, at);
}

void SdlPointerInput::FingerUp(std::int64_t id, UI::Vec2 at) {
    Finger* finger = FindFinger(id);
    if (finger == nullptr) return;
    position = at;
    // Must come before the erase, which invalidates the finger pointer. A finger that pinched is
    // not pressed and lifts silently.
    if (finger->pressed) Push(UI::PointerEvent::Kind::Up, finger->pointer, at);
    fingers.erase(fingers.begin() + (finger - fingers.data()));
    // The pinch is over once its fingers are all lifted; until then the one left does nothing.
    if (fingers.empty()) pinching = false;
}

void SdlPointerInput::AddPinch(UI::Vec2 center, float factor) {
    pendingPinch *= factor;
    pendingPinchCenter = center;
}

void SdlPointerInput::BeginFrame() {
    std::swap(frameEvents, pendingEvents);
    pendingEvents.clear();
    std::swap(frameText, pendingText);
    pendingText.clear();
    framePinch = pendingPinch;
    framePinchCenter = pendingPinchCenter;
    // The neutral factor is 1 because pinches multiply; the old centre may stay, as AddPinch
    // replaces it with the next factor.
    pendingPinch = 1;
    if (hasInjectedPosition) {
        position = injectedPosition;
        hasInjectedPosition = false;
    }
}

// Pending input is left alone, so what arrives before the next BeginFrame is kept.
void SdlPointerInput::EndFrame() {
    frameEvents.clear();
    frameText.clear();
    framePinch = 1;
}

// Divides by the mapping, so its factors must not be zero. Calling again while active only moves
// the rectangle.
void SdlPointerInput::StartTextInput(const UI::Rect& field) {
    // SDL wants the field in window coordinates, for the IME's candidate list.
    SDL_Rect rect{static_cast<int>(field.x / pointsPerUnitX), static_cast<int>(field.y / pointsPerUnitY),
                  static_cast<int>(field.w / pointsPerUnitX), static_cast<int>(field.h / pointsPerUnitY)};
    SDL_SetTextInputRect(&rect);
    if (!textInput) SDL_StartTextInput();
    textInput = true;
}

void SdlPointerInput::StopTextInput() {
    if (textInput) SDL_StopTextInput();
    textInput = false;
}

// Bypasses the mouse and finger state, so the caller must pair its own Downs and Ups. The last
// injected position before BeginFrame wins.
void SdlPointerInput::Inject(const UI::PointerEvent& event) {
    pendingEvents.push_back(event);
    injectedPosition = event.position;
    hasInjectedPosition = true;
}

void SdlPointerInput::InjectPinch(UI::Vec2 center, float scale) {
    if (scale > 0) AddPinch(center, scale);
}

void SdlPointerInput::InjectText(std::string_view utf8) {
    pendingText.append(utf8);
}

}  // namespace Engine
