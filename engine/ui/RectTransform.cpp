/*
 * Turns anchors and offsets into local and world rects. Setters store values and call Changed,
 * which records the declared size and marks the layout dirty; LayoutTree later resolves an
 * object's rect, lets fitters and groups adjust it and its children, then descends. It works from
 * the component and child lists that Cached keeps until the structure version changes.
 * LayoutUtility answers size queries from layout elements, then from the declared or resolved
 * size.
 */
#include "engine/ui/RectTransform.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/UISystem.h"

namespace Engine::UI {

namespace {
float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
}  // namespace

void RectTransform::Changed() {
    const Vec2 size = SizeDelta();
    // Only an axis whose anchors coincide has a size of its own; a stretched axis depends on the
    // parent and records -1. A row stretched across and 40 high declares {-1, 40}.
    declaredSize = {anchorMin.x == anchorMax.x ? size.x : -1, anchorMin.y == anchorMax.y ? size.y : -1};
    UISystem::MarkLayoutDirty();
}

void RectTransform::OnEnable() {
    Changed();
}
void RectTransform::OnDisable() {
    Changed();
}

void RectTransform::SetAnchorMin(Vec2 value) {
    anchorMin = value;
    Changed();
}
void RectTransform::SetAnchorMax(Vec2 value) {
    anchorMax = value;
    Changed();
}
void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    // Repeating the same anchors leaves the layout clean.
    if (min == anchorMin && max == anchorMax) return;
    anchorMin = min;
    anchorMax = max;
    Changed();
}
void RectTransform::SetPivot(Vec2 value) {
    pivot = value;
    Changed();
}
void RectTransform::SetOffsetMin(Vec2 value) {
    offsetMin = value;
    Changed();
}
void RectTransform::SetOffsetMax(Vec2 value) {
    offsetMax = value;
    Changed();
}
void RectTransform::SetOffsets(Vec2 min, Vec2 max) {
    // Equal offsets are skipped only when both axes are stretched. With coinciding anchors the
    // call must reach Changed, since SetLayoutDriven may have produced these offsets without
    // updating the declared size.
    if (min == offsetMin && max == offsetMax && !(anchorMin.x == anchorMax.x || anchorMin.y == anchorMax.y)) return;
    offsetMin = min;
    offsetMax = max;
    Changed();
}

Vec2 RectTransform::AnchoredPosition() const {
    const Vec2 size = SizeDelta();
    // The pivot's place relative to the anchor when the anchors coincide: offsetMin 10, size 100
    // and pivot 0.5 give 60.
    return {offsetMin.x + size.x * pivot.x, offsetMin.y + size.y * pivot.y};
}

void RectTransform::SetAnchoredPosition(Vec2 value) {
    const Vec2 size = SizeDelta();
    offsetMin = {value.x - size.x * pivot.x, value.y - size.y * pivot.y};
    offsetMax = offsetMin + size;
    Changed();
}

void RectTransform::SetSizeDelta(Vec2 value) {
    // Read before the offsets change, so the rect resizes about its pivot: offsets 10 to 110 with
    // pivot 0.5 hold position 60, and a new width of 60 gives 30 to 90.
    const Vec2 position = AnchoredPosition();
    offsetMin = {position.x - value.x * pivot.x, position.y - value.y * pivot.y};
    offsetMax = offsetMin + value;
    Changed();
}

void RectTransform::Stretch(Insets margins) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    offsetMin = {margins.left, margins.top};
    // Positive margins point inwards, so the far edges need negative offsets.
    offsetMax = {-margins.right, -margins.bottom};
    Changed();
}

void RectTransform::Place(Vec2 anchor, Vec2 pivotValue, Vec2 position, Vec2 size) {
    // Computed first so it can be compared with the stored offsets. The test includes the declared
    // size because a layout-driven rect can match in place while its declared size differs.
    const Vec2 min{position.x - size.x * pivotValue.x, position.y - size.y * pivotValue.y};
    // Placing a rect where it already is (a caret, a row every frame) leaves the layout alone.
    if (anchor == anchorMin && anchor == anchorMax && pivotValue == pivot && min == offsetMin && min + size == offsetMax &&
        declaredSize == size)
        return;
    anchorMin = anchor;
    anchorMax = anchor;
    pivot = pivotValue;
    offsetMin = {position.x - size.x * pivot.x, position.y - size.y * pivot.y};
    offsetMax = offsetMin + size;
    Changed();
}

void RectTransform::SetPositionOffset(Vec2 value) {
    if (value == positionOffset) return;
    // The offset enters only the world transform in LayoutTree, so the local rect that children
    // are laid out in does not move.
    positionOffset = value;
    Changed();
}

void RectTransform::SetScale(Vec2 value) {
    if (value == scale) return;
    scale = value;
    Changed();
}

void RectTransform::SetIgnoreLayout(bool value) {
    ignoreLayout = value;
    Changed();
}

// Leaves out Changed on purpose of the layout pass: calling it would mark the layout dirty again
// while it runs and replace the declared size with the one handed out.
void RectTransform::SetLayoutDriven(Vec2 newAnchorMin, Vec2 newAnchorMax, Vec2 newOffsetMin, Vec2 newOffsetMax) {
    anchorMin = newAnchorMin;
    anchorMax = newAnchorMax;
    offsetMin = newOffsetMin;
    offsetMax = newOffsetMax;
}

RectTransform* RectTransform::ParentRect() const {
    return Cached().parent;
}

// Returns a reference to the member itself, so a rebuild alters the lists for a caller still
// walking them.
const RectTransform::Parts& RectTransform::Cached() const {
    if (partsVersion == Detail::StructureToken::Version()) return parts;
    partsVersion = Detail::StructureToken::Version();
    const GameObject& self = Object();
    GameObject* parent = self.Parent();
    parts.parent = parent != nullptr ? parent->GetComponent<RectTransform>() : nullptr;
    parts.children.clear();
    // Children without a RectTransform are left out, so their subtrees get no layout. Inactive
    // ones are kept, and LayoutTree checks them on each walk.
    for (std::size_t i = 0, n = self.ChildCount(); i < n; ++i)
        if (auto* rect = self.Child(i).GetComponent<RectTransform>()) parts.children.push_back(rect);
    parts.graphics.clear();
    parts.fitters.clear();
    parts.groups.clear();
    parts.group = nullptr;
    parts.mask = nullptr;
    parts.canvas = nullptr;
    parts.drawsChildren = false;
    for (std::size_t i = 0, n = self.ComponentCount(); i < n; ++i) {
        Component& c = self.ComponentAt(i);
        if (auto* g = dynamic_cast<Graphic*>(&c)) {
            parts.graphics.push_back(g);
            parts.drawsChildren = parts.drawsChildren || g->DrawsChildren();
        }
        // The first CanvasGroup and the first RectMask win, while for Canvas the last one found
        // does.
        if (auto* g = dynamic_cast<CanvasGroup*>(&c); g != nullptr && parts.group == nullptr) parts.group = g;
        if (auto* m = dynamic_cast<RectMask*>(&c); m != nullptr && parts.mask == nullptr) parts.mask = m;
        if (auto* k = dynamic_cast<Canvas*>(&c)) parts.canvas = k;
        if (auto* f = dynamic_cast<ISelfLayout*>(&c)) parts.fitters.push_back(f);
        // The Component pointer is stored beside the interface because IChildLayout has no way to
        // tell whether it is enabled.
        if (auto* l = dynamic_cast<IChildLayout*>(&c)) parts.groups.push_back({&c, l});
    }
    return parts;
}

void RectTransform::ComputeLocal(const Rect& parentLocal) {
    // Anchors are fractions of the parent rect. In a parent from 0 to 400, anchors 0.5 and 1 with
    // offsets 10 and -20 give edges 210 and 380, so a width of 170.
    const float ax0 = Lerp(parentLocal.x, parentLocal.Right(), anchorMin.x);
    const float ay0 = Lerp(parentLocal.y, parentLocal.Bottom(), anchorMin.y);
    const float ax1 = Lerp(parentLocal.x, parentLocal.Right(), anchorMax.x);
    const float ay1 = Lerp(parentLocal.y, parentLocal.Bottom(), anchorMax.y);
    const float x0 = ax0 + offsetMin.x;
    const float y0 = ay0 + offsetMin.y;
    localRect = {x0, y0, ax1 + offsetMax.x - x0, ay1 + offsetMax.y - y0};
}

void RectTransform::LayoutTree(const Rect& parentLocal, Vec2 parentScale, Vec2 parentOffset) {
    const Parts& p = Cached();
    ComputeLocal(parentLocal);
    for (ISelfLayout* fitter : p.fitters) {
        fitter->FitSelf(*this);
        // A fitter may change the offsets, and the next fitter and the groups need the resulting
        // rect.
        ComputeLocal(parentLocal);
    }
    // Groups run before the descent, so each child's ComputeLocal picks up the anchors and offsets
    // they set in the same pass.
    for (const Parts::Controller& group : p.groups)
        if (group.component->IsActiveAndEnabled()) group.layout->ArrangeChildren(*this);

    // The pivot point in layout space stays where it is while the object scales about it.
    const Vec2 at{localRect.x + localRect.w * pivot.x, localRect.y + localRect.h * pivot.y};
    worldScale = {scale.x * parentScale.x, scale.y * parentScale.y};
    // World is local times scale plus this offset. With the pivot at 100, scale 2 and an unscaled
    // parent, the offset is 100 - 200 = -100, which maps 100 back to 100. The position offset is
    // scaled by the parent but not by this object's own scale.
    worldOffset = {(at.x + positionOffset.x - at.x * scale.x) * parentScale.x + parentOffset.x,
                   (at.y + positionOffset.y - at.y * scale.y) * parentScale.y + parentOffset.y};
    worldRect = {localRect.x * worldScale.x + worldOffset.x, localRect.y * worldScale.y + worldOffset.y,
                 localRect.w * worldScale.x, localRect.h * worldScale.y};

    for (RectTransform* child : p.children) {
        // A nested canvas is laid out as its own root.
        if (!child->Object().ActiveSelf() || child->Cached().canvas != nullptr) continue;
        // Children get the unscaled local rect, with scale and offset passed separately, so
        // scaling an object never changes how its contents are laid out.
        child->LayoutTree(localRect, worldScale, worldOffset);
    }
}

GameObject& CreateUIObject(GameObject& parent, std::string name) {
    GameObject& child = parent.CreateChild(std::move(name));
    child.AddComponent<RectTransform>();
    return child;
}

// Adds the RectTransform when it is missing, so callers can rely on getting one.
RectTransform& RectOf(GameObject& object) {
    if (auto* rect = object.GetComponent<RectTransform>()) return *rect;
    return object.AddComponent<RectTransform>();
}

namespace LayoutUtility {

namespace {
template <typename F>
float Ask(const RectTransform& rect, F&& ask) {
    float best = -1;
    int bestPriority = -1000000;
    const GameObject& o = rect.Object();
    for (std::size_t i = 0, n = o.ComponentCount(); i < n; ++i) {
        Component& c = o.ComponentAt(i);
        auto* element = dynamic_cast<ILayoutElement*>(&c);
        if (element == nullptr || !c.Enabled()) continue;
        const float v = ask(*element);
        // Skipped before priorities are compared, so a high-priority element without an opinion
        // does not hide a lower one. Zero counts as an answer.
        if (v < 0) continue;
        // The strict comparison lets the first component win a tie.
        if (element->LayoutPriority() > bestPriority) {
            bestPriority = element->LayoutPriority();
            best = v;
        }
    }
    return best;
}
}  // namespace

float PreferredSize(const RectTransform& rect, Axis axis) {
    const float v = Ask(rect, [axis](const ILayoutElement& e) { return e.PreferredSize(axis); });
    if (v >= 0) return v;
    // No element has an opinion: the size it was given, else what the last layout gave it.
    const float declared = rect.DeclaredSize(axis == Axis::Horizontal ? 0 : 1);
    if (declared >= 0) return declared;
    return axis == Axis::Horizontal ? rect.LocalRect().w : rect.LocalRect().h;
}

float MinSize(const RectTransform& rect, Axis axis) {
    const float v = Ask(rect, [axis](const ILayoutElement& e) { return e.MinSize(axis); });
    // No opinion becomes 0, so callers never see the -1 marker.
    return v >= 0 ? v : 0;
}

float FlexibleSize(const RectTransform& rect, Axis axis) {
    const float v = Ask(rect, [axis](const ILayoutElement& e) { return e.FlexibleSize(axis); });
    return v >= 0 ? v : 0;
}

}  // namespace LayoutUtility

}  // namespace Engine::UI
