/*
 * Runs the UI's frame: RunFrame advances the tweens, lays out, dispatches pointer events and
 * draws, all over one shared list of canvases. DrawObject and HitObject walk the same tree in
 * opposite directions, so what is drawn last is hit first. A finger's slot is filled by OnDown,
 * updated by OnMove and emptied by OnUp; its press and drag targets are held as Refs and read
 * afresh for each event, since handlers may destroy them. Raycast brings the layout up to date
 * before testing, so a Down sees what earlier handlers changed.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IDisplay.h"
#include "engine/ui/IRenderer.h"
#include "engine/ui/PointerTargets.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Tween.h"

namespace Engine::UI {

namespace {

template <typename T>
T* Find(const GameObject& o) {
    for (std::size_t i = 0, n = o.ComponentCount(); i < n; ++i) {
        Component& c = o.ComponentAt(i);
        if (!c.IsActiveAndEnabled()) continue;
        if (auto* t = dynamic_cast<T*>(&c)) return t;
    }
    return nullptr;
}

// The nearest enabled component implementing I on `o` or its ancestors.
template <typename I>
Component* FindUp(GameObject* o) {
    for (; o != nullptr; o = o->Parent())
        for (std::size_t i = 0, n = o->ComponentCount(); i < n; ++i) {
            Component& c = o->ComponentAt(i);
            // Returned as a Component rather than as I, so callers can keep it in a Ref and
            // compare it with a finger's press; they cast again to reach the interface.
            if (c.IsActiveAndEnabled() && dynamic_cast<I*>(&c) != nullptr) return &c;
        }
    return nullptr;
}

// Draws `rect`'s object and its subtree. A canvas inside another canvas's tree is its own
// root (drawn, hit and laid out as one), so the walk down skips it.
void DrawObject(RectTransform& rect, DrawContext& context, bool root) {
    GameObject& o = rect.Object();
    if (!o.ActiveSelf()) return;
    const RectTransform::Parts& p = rect.Cached();
    if (!root && p.canvas != nullptr) return;
    const float alphaBefore = context.alpha;
    // Alphas multiply down the tree: a 0.5 group inside a 0.5 group draws at 0.25. Every exit
    // below restores the old value, so siblings start from the same alpha.
    if (p.group != nullptr && p.group->Enabled()) context.alpha *= p.group->Alpha();
    if (context.alpha <= 0.0f) {
        context.alpha = alphaBefore;
        return;
    }
    for (Graphic* graphic : p.graphics) {
        if (!graphic->IsActiveAndEnabled()) continue;
        // A graphic that draws its children or outside its rect can be visible while its own rect
        // is off the clip, so it skips the overlap test.
        if (graphic->DrawsChildren() || graphic->DrawsOutsideRect() || Overlaps(graphic->ScreenRect(), context.clip))
            graphic->Draw(context);
    }
    if (!p.drawsChildren && !p.children.empty()) {
        if (p.mask != nullptr && p.mask->Enabled()) {
            const Rect before = context.clip;
            // Nested masks can only shrink the clip. If nothing is left the children are skipped,
            // and PushClip is not called, so pushes and pops stay paired.
            context.clip = Intersect(before, rect.WorldRect());
            if (context.clip.w > 0 && context.clip.h > 0) {
                context.renderer.PushClip(context.clip);
                for (RectTransform* child : p.children) DrawObject(*child, context, false);
                context.renderer.PopClip();
            }
            context.clip = before;
        } else {
            for (RectTransform* child : p.children) DrawObject(*child, context, false);
        }
    }
    context.alpha = alphaBefore;
}

// Tests children before the object's own graphics, and both from last to first, the reverse of the
// drawing order. A group that does not block raycasts removes its whole subtree, letting the point
// fall through to whatever lies behind. The running alpha of DrawObject has no counterpart here.
Graphic* HitObject(RectTransform& rect, Vec2 point, bool root) {
    GameObject& o = rect.Object();
    if (!o.ActiveSelf()) return nullptr;
    const RectTransform::Parts& p = rect.Cached();
    if (!root && p.canvas != nullptr) return nullptr;
    if (p.group != nullptr && p.group->Enabled() && !p.group->BlocksRaycasts()) return nullptr;
    // The mask limits only the children; the object's own graphics are still tested below.
    if (!p.drawsChildren && (p.mask == nullptr || !p.mask->Enabled() || rect.WorldRect().Contains(point)))
        for (std::size_t i = p.children.size(); i-- > 0;)
            if (Graphic* hit = HitObject(*p.children[i], point, false)) return hit;
    for (std::size_t i = p.graphics.size(); i-- > 0;) {
        Graphic* g = p.graphics[i];
        if (g->IsActiveAndEnabled() && g->RaycastTarget() && g->RaycastHit(point)) return g;
    }
    return nullptr;
}

// A canvas root: one nested in another tree starts with the alpha and raycast blocking of the
// groups above it.
void DrawRoot(Canvas& canvas, DrawContext& context) {
    GameObject& root = canvas.Object();
    if (!root.ActiveInHierarchy()) return;
    context.alpha = root.Parent() != nullptr ? CanvasGroup::AlphaAt(*root.Parent()) : 1.0f;
    if (context.alpha > 0) DrawObject(canvas.Transform(), context, true);
    context.alpha = 1.0f;
}

Graphic* HitRoot(Canvas& canvas, Vec2 point) {
    GameObject& root = canvas.Object();
    if (!root.ActiveInHierarchy()) return nullptr;
    if (root.Parent() != nullptr && !CanvasGroup::BlocksRaycastsAt(*root.Parent())) return nullptr;
    return HitObject(canvas.Transform(), point, true);
}

}  // namespace

UISystem& UISystem::Instance() {
    static UISystem instance;
    return instance;
}

void UISystem::Register(Canvas& canvas) {
    // Registering a canvas twice keeps a single entry.
    if (std::find(canvases.begin(), canvases.end(), &canvas) == canvases.end()) canvases.push_back(&canvas);
    canvasesSorted = false;
    layoutDirty = true;
}

void UISystem::Unregister(Canvas& canvas) {
    std::erase(canvases, &canvas);
    layoutDirty = true;
    if (canvases.empty()) Forget();
}

// Resetting lastFrame lets RunFrame work again even under a frame number it has already seen, and
// the negative size matches no real screen, so the next LayoutNow cannot return early. Focus is
// dropped without calling OnFocusLost; the drag threshold is kept.
void UISystem::Forget() {
    for (Finger& f : fingers) f = Finger{};
    focused.Reset();
    lastFrame = -1;
    laidOutSize = {-1, -1};
    takenThisFrame = false;
}

void UISystem::SortCanvases() {
    // Insertion sort: stable, in place, no allocation.
    for (std::size_t i = 1; i < canvases.size(); ++i) {
        Canvas* c = canvases[i];
        std::size_t j = i;
        // Strictly greater keeps equals in place: orders 5, 0, 5 become 0, 5, 5 with the
        // earlier-registered 5 still first.
        while (j > 0 && canvases[j - 1]->SortOrder() > c->SortOrder()) {
            canvases[j] = canvases[j - 1];
            --j;
        }
        canvases[j] = c;
    }
    canvasesSorted = true;
}

const std::vector<Canvas*>& UISystem::Canvases() {
    SortCanvases();
    return canvases;
}

IDisplay* UISystem::Display() const {
    Application* app = Application::Current();
    return app != nullptr ? app->Display() : nullptr;
}

Vec2 UISystem::ScreenSize() const {
    const IDisplay* display = Display();
    return display != nullptr ? display->LogicalSize() : ReferenceSize;
}

Rect UISystem::SafeArea() const {
    const IDisplay* display = Display();
    if (display != nullptr) return display->SafeArea();
    return {0, 0, ReferenceSize.x, ReferenceSize.y};
}

void UISystem::RunFrame() {
    const long frame = Time::FrameCount();
    if (frame == lastFrame) return;
    lastFrame = frame;
    // Before layout, so that what a tween moves is laid out and drawn in this same frame.
    Tweens::Tick(Time::DeltaTime(), Time::UnscaledDeltaTime());
    LayoutNow();
    IDisplay* display = Display();
    if (display == nullptr) return;
    DispatchPointer(display->Pointer());
    // Pointer handlers may have changed the layout; without this the draw would use stale rects.
    // It returns at once if nothing changed.
    LayoutNow();
    Draw(display->Renderer());
}

void UISystem::LayoutNow() {
    const Vec2 size = ScreenSize();
    const Rect safe = SafeArea();
    if (!layoutDirty && size == laidOutSize && safe == laidOutSafeArea) return;
    layoutDirty = false;
    laidOutSize = size;
    laidOutSafeArea = safe;
    SortCanvases();
    const Rect screen{0, 0, size.x, size.y};
    // Two passes: a preferred height that depends on a width set in the same pass (wrapped
    // text in a fitted column) settles in the second.
    for (int pass = 0; pass < 2; ++pass)
        for (Canvas* canvas : canvases) {
            RectTransform& root = canvas->Transform();
            root.SetLayoutDriven({0, 0}, {1, 1}, {0, 0}, {0, 0});
            root.LayoutTree(screen, {1, 1}, {0, 0});
        }
    // Drops marks set while laying out, which would otherwise make the next call lay everything
    // out again.
    layoutDirty = false;
}

void UISystem::Draw(IRenderer& renderer) {
    SortCanvases();
    const Vec2 size = ScreenSize();
    for (Canvas* canvas : canvases) {
        DrawContext context{renderer, 1.0f, {0, 0, size.x, size.y}};
        DrawRoot(*canvas, context);
    }
}

Graphic* UISystem::Raycast(Vec2 point) {
    LayoutNow();
    // LayoutNow may return before its own sort, so the order is ensured here.
    SortCanvases();
    for (std::size_t i = canvases.size(); i-- > 0;)
        if (Graphic* hit = HitRoot(*canvases[i], point)) return hit;
    return nullptr;
}

bool UISystem::IsOverUI(Vec2 point) {
    const Graphic* hit = Raycast(point);
    return hit != nullptr && !hit->IsWorldLayer();
}

bool UISystem::IsPointerCaptured(int pointerId) const {
    for (const Finger& f : fingers)
        if (f.id == pointerId) return f.taken;
    return false;
}

void UISystem::SetFocused(Component* control) {
    Component* previous = focused.Get();
    if (previous == control) return;
    // Focus moves before the callback, so OnFocusLost already sees the new control in Focused. A
    // null previous casts to null and is not called.
    focused = Engine::Ref<Component>(control);
    if (auto* f = dynamic_cast<IFocusable*>(previous)) f->OnFocusLost();
}

// Free slots have id -1, so FindFinger(-1) returns the first free one.
UISystem::Finger* UISystem::FindFinger(int id) {
    for (Finger& f : fingers)
        if (f.id == id) return &f;
    return nullptr;
}

void UISystem::DispatchPointer(IPointerInput& pointer) {
    takenThisFrame = false;
    for (const PointerEvent& e : pointer.Events()) {
        switch (e.kind) {
            case PointerEvent::Kind::Down: OnDown(e); break;
            case PointerEvent::Kind::Move: OnMove(e); break;
            case PointerEvent::Kind::Up: OnUp(e, false); break;
            case PointerEvent::Kind::Cancel: OnUp(e, true); break;
        }
    }
}

void UISystem::OnDown(const PointerEvent& e) {
    Finger* f = FindFinger(e.pointerId);
    // A Down for a finger still tracked first ends the old touch as cancelled, so its target gets
    // a closing call and its slot is freed.
    if (f != nullptr) OnUp(PointerEvent{PointerEvent::Kind::Cancel, e.pointerId, f->lastPosition}, true);
    f = FindFinger(-1);
    if (f == nullptr) return;  // more fingers than anyone can use
    *f = Finger{};
    f->id = e.pointerId;
    f->pressPosition = e.position;
    f->lastPosition = e.position;
    Graphic* hit = Raycast(e.position);
    // A hit on a world layer leaves taken false, yet its press and drag targets are still set
    // below.
    f->taken = hit != nullptr && !hit->IsWorldLayer();
    takenThisFrame = takenThisFrame || f->taken;
    Component* press = hit != nullptr ? FindUp<IPointerTarget>(&hit->Object()) : nullptr;
    // Pressing anything but the focused control, even empty space, drops focus. This comes before
    // OnPointerDown, so the pressed control can take focus in its handler.
    if (focused.Get() != nullptr && press != focused.Get()) SetFocused(nullptr);
    if (hit == nullptr) return;
    // Searched apart from the press target and kept even if that one refuses the pointer, so a
    // drag can start on a disabled button inside a scrolling list.
    f->drag = Engine::Ref<Component>(FindUp<IDragTarget>(&hit->Object()));
    if (auto* target = dynamic_cast<IPointerTarget*>(press); target != nullptr && target->AcceptsPointer()) {
        f->press = Engine::Ref<Component>(press);
        target->OnPointerDown(e.position);
    }
}

void UISystem::OnMove(const PointerEvent& e) {
    Finger* f = FindFinger(e.pointerId);
    if (f == nullptr) return;
    takenThisFrame = takenThisFrame || f->taken;
    const Vec2 delta = e.position - f->lastPosition;
    f->lastPosition = e.position;
    if (!f->dragging) {
        const Vec2 moved = e.position - f->pressPosition;
        // Distance is measured from the press, so small moves add up. At the default threshold of
        // 10, a move of (6, 8) is exactly 10 and still a press; (6, 9) is about 10.8 and ends it,
        // even when there is no drag target.
        if (std::sqrt(moved.x * moved.x + moved.y * moved.y) <= dragThreshold) return;
        if (auto* target = dynamic_cast<IPointerTarget*>(f->press.Get())) target->OnPressCancel();
        f->press.Reset();
        auto* drag = dynamic_cast<IDragTarget*>(f->drag.Get());
        if (drag == nullptr) return;
        f->dragging = true;
        drag->OnBeginDrag(f->pressPosition, e.position);
        drag = dynamic_cast<IDragTarget*>(f->drag.Get());
        // The first OnDrag covers the whole way from the press: pressed at x 100, moved to 104,
        // then 115, it gets 15, not 11. A further move to 118 gives 3.
        if (drag != nullptr) drag->OnDrag(e.position, e.position - f->pressPosition);
        return;
    }
    if (auto* drag = dynamic_cast<IDragTarget*>(f->drag.Get())) drag->OnDrag(e.position, delta);
}

void UISystem::OnUp(const PointerEvent& e, bool cancelled) {
    Finger* f = FindFinger(e.pointerId);
    if (f == nullptr) return;
    takenThisFrame = takenThisFrame || f->taken;
    // The slot is freed before any handler runs, so a handler that calls back into the system
    // finds this finger already gone.
    Finger finger = std::move(*f);
    *f = Finger{};
    if (finger.dragging) {
        if (auto* drag = dynamic_cast<IDragTarget*>(finger.drag.Get())) drag->OnEndDrag(e.position);
        return;
    }
    auto* target = dynamic_cast<IPointerTarget*>(finger.press.Get());
    if (target == nullptr) return;
    if (!cancelled && target->AcceptsPointer()) {
        Graphic* hit = Raycast(e.position);
        // Compares targets, not graphics: releasing over a button's label still clicks a button
        // pressed on its background.
        if (hit != nullptr && FindUp<IPointerTarget>(&hit->Object()) == finger.press.Get()) {
            target->OnPointerUp(e.position);
            // Read again because OnPointerUp may have destroyed the target.
            if (auto* again = dynamic_cast<IPointerTarget*>(finger.press.Get())) again->OnPointerClick(e.position);
            return;
        }
    }
    // Reached when the touch was cancelled, the target stopped accepting the pointer, or the
    // release was elsewhere.
    target->OnPressCancel();
}

}  // namespace Engine::UI
