/*
 * Step works in two passes. The first applies the frame's events to a fixed table of finger slots
 * and raises taps on the way; the second counts the fingers that are down and not ignored, and
 * derives the scroll and pinch deltas from that count. Positions, the last pinch distance and the
 * last count carry over between frames, so Step has to run once per frame even when there are no
 * events.
 */
#include "ui/map/InputTouchController.h"

#include <cmath>

namespace UmbrakInput::Detail {

using Engine::UI::PointerEvent;
using Engine::UI::Vec2;

namespace {
float Length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
}  // namespace

InputTouchController::InputTouchController(float screenWidth) { SetScreenWidth(screenWidth); }

// At a width of 540, a 13.5 unit drag scrolls 1 and a 270 unit spread pinches 1. A width of zero
// or less falls back to 540, which avoids dividing by zero.
void InputTouchController::SetScreenWidth(float width) {
    const float w = width > 0 ? width : 540;
    pinchScaling = PinchPerWidth / w;
    scrollScaling = ScrollPerWidth / w;
}

InputTouchController::Finger* InputTouchController::Find(int id) {
    for (Finger& f : fingers)
        if (f.down && f.id == id) return &f;
    return nullptr;
}

int InputTouchController::ActiveTouches() const {
    int n = 0;
    for (const Finger& f : fingers)
        if (f.down && !f.ignored) ++n;
    return n;
}

void InputTouchController::Step(std::span<const PointerEvent> events, float wheelPinch,
                                const std::function<bool(Vec2)>& isOverUI) {
    for (Finger& f : fingers) f.began = f.moved = false;
    // Fingers that lifted this frame still count for this frame's gesture (as "ended").
    int ended = 0;
    for (const PointerEvent& e : events) {
        Finger* f = Find(e.pointerId);
        switch (e.kind) {
            case PointerEvent::Kind::Down: {
                // A Down for an id that is already down restarts its slot. With all ten slots
                // taken the new finger is dropped, and its later events find no slot.
                if (f == nullptr)
                    for (Finger& slot : fingers)
                        if (!slot.down) {
                            f = &slot;
                            break;
                        }
                if (f == nullptr) break;
                *f = Finger{};
                f->id = e.pointerId;
                f->down = true;
                f->began = true;
                f->position = f->pressPosition = e.position;
                f->ignored = isOverUI && isOverUI(e.position);
                break;
            }
            case PointerEvent::Kind::Move:
                if (f != nullptr && !(f->position == e.position)) {
                    f->position = e.position;
                    f->moved = true;
                    const Vec2 d = e.position - f->pressPosition;
                    // Stays set until the next press, so a finger that wanders off and comes back
                    // is not a tap.
                    if (Length(d) > TapSlop) f->travelled = true;
                }
                break;
            case PointerEvent::Kind::Up:
            case PointerEvent::Kind::Cancel:
                if (f != nullptr) {
                    // The lifting finger is still marked down here, so a count of 1 means no other
                    // counted finger is touching. Clearing down first would break this test.
                    if (e.kind == PointerEvent::Kind::Up && !f->ignored && !f->travelled && ActiveTouches() == 1)
                        OnTapped.Raise(e.position);
                    if (!f->ignored) ++ended;
                    f->down = false;
                }
                break;
        }
    }

    Finger* active[3] = {};
    int count = 0;
    // Capped at three, so a count of 3 stands for three or more.
    for (Finger& f : fingers)
        if (f.down && !f.ignored && count < 3) active[count++] = &f;

    if (count == 0) {
        scrollDelta = {};
        // The wheel pinches on a desktop; a gesture that just ended gives nothing more.
        pinchDelta = ended > 0 ? 0 : (wheelPinch - 1) * WheelSensitivity;
    } else if (count == 2) {
        scrollDelta = {};
        const float distance = Length(active[0]->position - active[1]->position);
        // The began flags catch a finger swapped within one frame: the count stays 2, but the old
        // distance belongs to another pair and would make the zoom jump.
        if (lastCount != 2 || active[0]->began || active[1]->began) {
            pinchDelta = 0;
        } else {
            pinchDelta = (distance - lastFramePinchDistance) * pinchScaling;
        }
        lastFramePinchDistance = distance;
    } else if (count == 1) {
        Finger& f = *active[0];
        pinchDelta = 0;
        if (f.began || lastCount != 1) {
            // A new drag (or one finger left of a pinch) starts where the finger is now.
            scrollDelta = {};
            frameScrollPosition = f.position;
        } else if (f.moved) {
            const Vec2 d = f.position - frameScrollPosition;
            // At a width of 540, moving 27 right and 13.5 down gives {2, -1}.
            scrollDelta = {d.x * scrollScaling, -d.y * scrollScaling};
            frameScrollPosition = f.position;
        } else {
            // A finger held still must clear the delta, or the last movement would repeat every
            // frame.
            scrollDelta = {};
        }
    }
    // Three or more fingers: the previous values stay.
    lastCount = count;
}

}  // namespace UmbrakInput::Detail
