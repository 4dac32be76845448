// ScrollView: a viewport (its own rect, clipped) over a larger content child that a finger
// drags, vertically and/or horizontally.
//
// The content is dragged directly; past its ends it follows the finger less and less (elastic)
// and springs back within about Elasticity seconds once released. A released drag keeps its
// velocity and slows down by DecelerationRate per second (inertia). The wheel scrolls it while
// the pointer is over it. Only children that intersect the viewport are drawn (the viewport
// clips). Scroll position is the content's anchored position: (0, 0) shows its top-left
// corner, and scrolling down makes y negative. On a vertical view, CreateContent makes a
// content stretched to the viewport's width, anchored at the top, with a vertical layout group
// and a fitter, ready for rows. Main thread only.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/Geometry.h"
#include "engine/ui/PointerTargets.h"

namespace Engine::UI {

class RectTransform;

class ScrollView : public Engine::Component, public IDragTarget {
public:
    Utility::Event<Vec2> OnValueChanged;

    ScrollView();

    RectTransform* Content() const { return content; }
    void SetContent(RectTransform* value) { content = value; }
    Engine::GameObject& CreateContent(std::string name = "Content");
    RectTransform& Viewport() const { return *viewport; }

    bool Horizontal() const { return horizontal; }
    bool Vertical() const { return vertical; }
    void SetDirections(bool horizontalValue, bool verticalValue);
    bool Inertia() const { return inertia; }
    void SetInertia(bool value) { inertia = value; }
    float DecelerationRate() const { return deceleration; }
    void SetDecelerationRate(float value) { deceleration = value; }
    float Elasticity() const { return elasticity; }
    void SetElasticity(float seconds) { elasticity = seconds; }
    // Points per wheel notch.
    float WheelStep() const { return wheelStep; }
    void SetWheelStep(float points) { wheelStep = points; }

    Vec2 ScrollPosition() const;
    void SetScrollPosition(Vec2 position);
    // 0..1 along each axis: (0, 0) at the top-left end, (1, 1) at the bottom-right end.
    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 value);
    // The scroll position range: from Min (scrolled to the end) to (0, 0).
    Vec2 MinScroll() const;
    Vec2 Velocity() const { return velocity; }
    bool IsDragging() const { return dragging; }

    void OnBeginDrag(Vec2 pressPosition, Vec2 position) override;
    void OnDrag(Vec2 position, Vec2 delta) override;
    void OnEndDrag(Vec2 position) override;

protected:
    void Update() override;
    void OnDisable() override;

private:
    void MoveTo(Vec2 position);

    RectTransform* viewport;
    RectTransform* content = nullptr;
    bool horizontal = false;
    bool vertical = true;
    bool inertia = true;
    float deceleration = 0.135f;
    float elasticity = 0.1f;
    float wheelStep = 40;
    bool dragging = false;
    bool draggedThisFrame = false;
    Vec2 velocity;
    Vec2 dragStartContent;
    Vec2 dragStartPointer;
};

}  // namespace Engine::UI
