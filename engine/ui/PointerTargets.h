// PointerTargets: what a component implements to receive presses and drags from the UI system.
//
// The UI system hit-tests the front-most raycast target under a finger, then walks up from its
// object to the nearest IPointerTarget (Button, Toggle, InputField...) for the press and to the
// nearest IDragTarget (ScrollView, the map's drag handler...) for a drag. A press becomes a click
// when the finger is released over the same target without having moved beyond the drag
// threshold; moving beyond it cancels the press (OnPressCancel) and starts a drag on the drag
// target, if there is one. Called on the main thread, from the UI system's frame step only.
#pragma once

#include "engine/ui/Geometry.h"

namespace Engine::UI {

class IPointerTarget {
public:
    virtual ~IPointerTarget() = default;
    // A target that does not accept the pointer still takes it (nothing behind it sees the
    // touch) but gets no press and no click.
    virtual bool AcceptsPointer() const = 0;
    virtual void OnPointerDown(Vec2 /*position*/) {}
    // Released over the target with no drag: OnPointerUp, then OnPointerClick.
    virtual void OnPointerUp(Vec2 /*position*/) {}
    virtual void OnPointerClick(Vec2 /*position*/) {}
    // The press ended without a click (dragged, released outside, cancelled, disabled).
    virtual void OnPressCancel() {}
};

class IDragTarget {
public:
    virtual ~IDragTarget() = default;
    virtual void OnBeginDrag(Vec2 /*pressPosition*/, Vec2 /*position*/) {}
    virtual void OnDrag(Vec2 /*position*/, Vec2 /*delta*/) {}
    virtual void OnEndDrag(Vec2 /*position*/) {}
};

}  // namespace Engine::UI

namespace Engine::UI {

// A control that holds the keyboard focus (the input field). The UI system takes the focus
// away when a finger goes down anywhere else.
class IFocusable {
public:
    virtual ~IFocusable() = default;
    virtual void OnFocusLost() = 0;
};

}  // namespace Engine::UI
