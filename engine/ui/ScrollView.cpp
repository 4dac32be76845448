/*
 * Moves a content rect inside a clipped viewport in response to drags, the wheel and its own
 * momentum. A drag records its starting point, then OnDrag places the content and builds up a
 * smoothed velocity; after release, Update carries that velocity on or springs the content back
 * into range. Drags, wheel steps, springs and direct position changes all go through MoveTo, which
 * raises OnValueChanged. The range comes from the last computed rects, so a size change counts
 * once layout has run.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/ui/IDisplay.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace Engine::UI {

namespace {

// How far content dragged `over` points past its end is shown past it.
float Rubber(float over, float viewSize) {
    // The result nears viewSize but never reaches it: 100 points over in a 400-point view show as
    // about 48. The sign of `over` is kept.
    if (viewSize <= 0) return 0;
    const float s = (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize;
    return over < 0 ? -s : s;
}

// A critically damped spring towards `target` (the usual smooth-damp integration).
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * dt;
    const float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * e;
    float result = target + (change + temp) * e;
    // True when the step reached or passed the target from either side; landing on it with zero
    // speed prevents oscillation. The division needs dt above zero, which Update checks before
    // calling.
    if ((target - current > 0) == (result > target)) {
        result = target;
        speed = (result - target) / dt;
    }
    return result;
}

}  // namespace

ScrollView::ScrollView() : viewport(&RectOf(Object())) {
    Object().AddComponent<RectMask>();
}

GameObject& ScrollView::CreateContent(std::string name) {
    GameObject& child = CreateUIObject(Object(), std::move(name));
    RectTransform& rect = RectOf(child);
    // The directions are read here once, so set them before creating the content; changing them
    // later does not rebuild it. The layout group controls the width of the rows and the fitter
    // sets the content's height.
    if (vertical && !horizontal) {
        rect.SetAnchors({0, 0}, {1, 0});
        rect.SetPivot({0, 0});
        rect.SetOffsets({0, 0}, {0, 0});
        auto& group = child.AddComponent<VerticalLayoutGroup>();
        group.SetControlChildSize(true, false);
        group.SetChildForceExpand(true, false);
        child.AddComponent<ContentSizeFitter>().SetFit(ContentSizeFitter::Fit::Unconstrained,
                                                       ContentSizeFitter::Fit::PreferredSize);
    } else if (horizontal && !vertical) {
        rect.SetAnchors({0, 0}, {0, 1});
        rect.SetPivot({0, 0});
        rect.SetOffsets({0, 0}, {0, 0});
        auto& group = child.AddComponent<HorizontalLayoutGroup>();
        group.SetControlChildSize(false, true);
        group.SetChildForceExpand(false, true);
        child.AddComponent<ContentSizeFitter>().SetFit(ContentSizeFitter::Fit::PreferredSize,
                                                       ContentSizeFitter::Fit::Unconstrained);
    } else {
        // With both directions on, or neither, the content starts at the viewport's last computed
        // size and gets no group or fitter, so the caller has to size it.
        rect.Place({0, 0}, {0, 0}, {0, 0}, {viewport->LocalRect().w, viewport->LocalRect().h});
    }
    content = &rect;
    return child;
}

void ScrollView::SetDirections(bool horizontalValue, bool verticalValue) {
    horizontal = horizontalValue;
    vertical = verticalValue;
}

Vec2 ScrollView::ScrollPosition() const {
    return content != nullptr ? content->AnchoredPosition() : Vec2{};
}

Vec2 ScrollView::MinScroll() const {
    if (content == nullptr) return {};
    const Rect view = viewport->LocalRect();
    const Rect c = content->LocalRect();
    // A 300-point view over 1000 points of content gives -700. Content smaller than the view gives
    // 0, so the minimum never exceeds the upper bound of 0 used in the clamps.
    return {std::min(0.0f, view.w - c.w), std::min(0.0f, view.h - c.h)};
}

void ScrollView::MoveTo(Vec2 position) {
    if (content == nullptr) return;
    const Vec2 before = content->AnchoredPosition();
    // An axis that is switched off keeps its present value, whatever the caller asked for. Nothing
    // is clamped here, because drags and springs need to go past the ends.
    if (!horizontal) position.x = before.x;
    if (!vertical) position.y = before.y;
    // Listeners hear about real moves alone, and they run before this call returns.
    if (position == before) return;
    content->SetAnchoredPosition(position);
    OnValueChanged.Raise(position);
}

void ScrollView::SetScrollPosition(Vec2 position) {
    const Vec2 min = MinScroll();
    // Unlike a drag, a direct jump stays within the range and ends any fling.
    MoveTo({std::clamp(position.x, min.x, 0.0f), std::clamp(position.y, min.y, 0.0f)});
    velocity = {};
}

Vec2 ScrollView::NormalizedPosition() const {
    const Vec2 min = MinScroll();
    const Vec2 p = ScrollPosition();
    // An axis with nothing to scroll reports 0 instead of dividing by zero; -350 out of -700 gives
    // 0.5.
    return {min.x < 0 ? p.x / min.x : 0, min.y < 0 ? p.y / min.y : 0};
}

void ScrollView::SetNormalizedPosition(Vec2 value) {
    const Vec2 min = MinScroll();
    SetScrollPosition({min.x * value.x, min.y * value.y});
}

void ScrollView::OnBeginDrag(Vec2 pressPosition, Vec2) {
    if (content == nullptr) return;
    // Brings the rects up to date before the drag starts measuring against them.
    UISystem::Instance().LayoutNow();
    dragging = true;
    velocity = {};
    dragStartContent = ScrollPosition();
    dragStartPointer = pressPosition;
}

void ScrollView::OnDrag(Vec2 position, Vec2 delta) {
    if (!dragging || content == nullptr) return;
    const Vec2 min = MinScroll();
    const Rect view = viewport->LocalRect();
    const Vec2 scale = viewport->WorldScale();
    // The target is worked out from the drag's start each time, not from the content's current
    // place, so the elastic resistance does not compound. Dividing by the scale turns screen
    // movement into layout units: 50 points at scale 2 move the content by 25.
    Vec2 target{dragStartContent.x + (position.x - dragStartPointer.x) / scale.x,
                dragStartContent.y + (position.y - dragStartPointer.y) / scale.y};
    if (target.x > 0) target.x = Rubber(target.x, view.w);
    if (target.x < min.x) target.x = min.x + Rubber(target.x - min.x, view.w);
    if (target.y > 0) target.y = Rubber(target.y, view.h);
    // With a minimum of -700 and a 400-point view, a target of -800 is shown at about -748.
    if (target.y < min.y) target.y = min.y + Rubber(target.y - min.y, view.h);
    const float dt = Time::UnscaledDeltaTime();
    if (dt > 0) {
        const Vec2 now{delta.x / scale.x / dt, delta.y / scale.y / dt};
        // Blends out jitter between frames: at 60 frames per second each drag step takes about a
        // sixth of the new speed, and from 0.1 seconds upwards all of it.
        const float k = std::min(1.0f, dt * 10);
        velocity = {velocity.x + (now.x - velocity.x) * k, velocity.y + (now.y - velocity.y) * k};
        if (!horizontal) velocity.x = 0;
        if (!vertical) velocity.y = 0;
    }
    draggedThisFrame = true;
    MoveTo(target);
}

void ScrollView::OnEndDrag(Vec2) {
    // The velocity is left in place on purpose, since the next Update turns it into the fling.
    dragging = false;
}

void ScrollView::OnDisable() {
    // Enabling the view again must not resume an old drag or fling.
    dragging = false;
    velocity = {};
}

void ScrollView::Update() {
    if (content == nullptr) return;
    const float dt = Time::UnscaledDeltaTime();
    if (dt <= 0) return;
    if (dragging) {
        // A finger held still: the fling it will give when lifted fades.
        if (!draggedThisFrame) velocity = velocity * std::max(0.0f, 1 - dt * 10);
        draggedThisFrame = false;
        return;
    }
    Vec2 position = ScrollPosition();
    const Vec2 min = MinScroll();
    if (IDisplay* display = UISystem::Instance().Display()) {
        const IPointerInput& pointer = display->Pointer();
        const Vec2 wheel = pointer.Wheel();
        if ((wheel.x != 0 || wheel.y != 0) && viewport->WorldRect().Contains(pointer.Position())) {
            // A vertical-only view takes a sideways wheel as vertical too.
            const float v = vertical ? wheel.y : 0;
            // On a horizontal-only view both wheel axes add up to sideways movement. On a
            // vertical-only view h is 0 and just wheel.y counts.
            const float h = horizontal ? (vertical ? wheel.x : wheel.x + wheel.y) : 0;
            // A wheel.y of -1 with a step of 40 takes y from -100 to -140. The wheel stops at the
            // ends, with no elastic overshoot.
            position = {std::clamp(position.x - h * wheelStep, min.x, 0.0f), std::clamp(position.y + v * wheelStep, min.y, 0.0f)};
            velocity = {};
            MoveTo(position);
            return;
        }
    }
    // At rest and within range there is nothing to animate.
    if (velocity == Vec2{} && position.x <= 0 && position.x >= min.x && position.y <= 0 && position.y >= min.y) return;
    float* axes[2] = {&position.x, &position.y};
    float* speeds[2] = {&velocity.x, &velocity.y};
    const float lows[2] = {min.x, min.y};
    for (int a = 0; a < 2; ++a) {
        float& p = *axes[a];
        float& v = *speeds[a];
        // Inside the range the bound equals p itself, so the comparison below picks between spring
        // and fling. A fling that crosses an end enters the spring with its speed intact.
        const float bound = p > 0 ? 0 : (p < lows[a] ? lows[a] : p);
        if (bound != p) {
            p = SmoothDamp(p, bound, v, elasticity, dt);
            if (std::fabs(v) < 1) v = 0;
            // Snapping the last fraction lets the check for rest above succeed.
            if (std::fabs(p - bound) < 0.01f) p = bound;
        } else if (inertia) {
            // The power of dt makes the slowdown independent of frame rate: at 0.135, a speed of
            // 1000 falls to about 367 after half a second and 135 after one. Decay alone never
            // reaches zero, hence the cutoff below.
            v *= std::pow(deceleration, dt);
            if (std::fabs(v) < 1) v = 0;
            p += v * dt;
        } else {
            v = 0;
        }
    }
    MoveTo(position);
}

}  // namespace Engine::UI
