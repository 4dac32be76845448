// RectTransform: the rectangle of a UI object, placed inside its parent's rectangle.
//
// Anchors (0..1 of the parent rect, (0,0) = top-left, y down) give the reference rectangle; the
// offsets move its top-left (OffsetMin) and bottom-right (OffsetMax) corners, in points. The
// equivalent pivot form is AnchoredPosition (where the pivot sits relative to the anchors' pivot
// point) plus SizeDelta (size minus the anchors' span). The default is a full stretch over the
// parent (anchors 0..1, zero offsets, pivot at the centre).
//
// PositionOffset and Scale are what animations and tweens move: they apply after layout (about
// the pivot) and carry down to the children, so a sliding panel never makes its layout groups
// run again. Computed rects are in logical points of the screen and are valid after the UI
// system's layout (once per frame, only when something changed; UISystem::LayoutNow forces it).
//
// Every UI widget adds one to its object when it has none. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Geometry.h"

namespace Engine::UI {

class Canvas;
class CanvasGroup;
class Graphic;
class IChildLayout;
class ISelfLayout;
class RectMask;

namespace Detail {
// Held by every UI component the UI system looks up while it walks the tree (rects,
// graphics, groups, masks, canvases, layout controllers): making or destroying one moves the
// structure version on, so the lookups cached on each RectTransform are made again.
class StructureToken {
public:
    StructureToken() { ++version; }
    ~StructureToken() { ++version; }
    StructureToken(const StructureToken&) = delete;
    StructureToken& operator=(const StructureToken&) = delete;
    static std::uint64_t Version() { return version; }

private:
    static inline std::uint64_t version = 1;
};
}  // namespace Detail

class RectTransform final : public Engine::Component {
public:
    Vec2 AnchorMin() const { return anchorMin; }
    Vec2 AnchorMax() const { return anchorMax; }
    Vec2 Pivot() const { return pivot; }
    Vec2 OffsetMin() const { return offsetMin; }
    Vec2 OffsetMax() const { return offsetMax; }
    void SetAnchorMin(Vec2 value);
    void SetAnchorMax(Vec2 value);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 value);
    void SetOffsetMin(Vec2 value);
    void SetOffsetMax(Vec2 value);
    void SetOffsets(Vec2 min, Vec2 max);

    Vec2 AnchoredPosition() const;
    Vec2 SizeDelta() const { return offsetMax - offsetMin; }
    void SetAnchoredPosition(Vec2 value);
    void SetSizeDelta(Vec2 value);

    // Convenience forms of the above.
    // Anchors 0..1 of the parent, inset by `margins`.
    void Stretch(Insets margins = {});
    // A fixed-size rect whose pivot sits at `anchor` (anchors min = max = anchor) plus `position`.
    void Place(Vec2 anchor, Vec2 pivotValue, Vec2 position, Vec2 size);
    // Same, in the parent's top-left coordinates: anchors and pivot at (0,0).
    void PlaceTopLeft(Vec2 position, Vec2 size) { Place({0, 0}, {0, 0}, position, size); }

    Vec2 PositionOffset() const { return positionOffset; }
    void SetPositionOffset(Vec2 value);
    Vec2 Scale() const { return scale; }
    void SetScale(Vec2 value);
    void SetScale(float uniform) { SetScale(Vec2{uniform, uniform}); }

    // Layout groups leave a child that ignores layout where its own anchors put it.
    bool IgnoreLayout() const { return ignoreLayout; }
    void SetIgnoreLayout(bool value);

    // The rect on screen (after every ancestor's position offset and scale), logical points.
    Rect WorldRect() const { return worldRect; }
    // The rect in the parent's layout space, before any position offset or scale.
    Rect LocalRect() const { return localRect; }
    // Product of the scales of this object and its ancestors.
    Vec2 WorldScale() const { return worldScale; }
    // Maps a point of this object's layout space to the screen.
    Vec2 LocalToWorld(Vec2 local) const { return {local.x * worldScale.x + worldOffset.x, local.y * worldScale.y + worldOffset.y}; }

    // The size this rect was given by its own setters on an axis whose anchors meet (a layout
    // group driving it does not change it), or -1 on a stretched axis: what layout groups and
    // fitters use as its own size.
    float DeclaredSize(int axis) const { return axis == 0 ? declaredSize.x : declaredSize.y; }

    // The rect of the nearest ancestor RectTransform, or nullptr for a canvas root.
    RectTransform* ParentRect() const;

    // The UI components of this object and the rects of its children, found once and kept until
    // a UI component is made or destroyed anywhere (the UI system walks these every frame).
    struct Parts {
        RectTransform* parent = nullptr;
        std::vector<RectTransform*> children;
        std::vector<Graphic*> graphics;
        CanvasGroup* group = nullptr;
        RectMask* mask = nullptr;
        Canvas* canvas = nullptr;
        bool drawsChildren = false;
        std::vector<ISelfLayout*> fitters;
        struct Controller {
            Engine::Component* component;
            IChildLayout* layout;
        };
        std::vector<Controller> groups;
    };
    const Parts& Cached() const;

    // Layout side (the UI system): places this rect inside `parentLocal` (the parent's layout
    // rect) under the parent's world transform, then its children, depth-first.
    void LayoutTree(const Rect& parentLocal, Vec2 parentScale, Vec2 parentOffset);
    // Used by layout groups and fitters to set the rect without marking the layout dirty again.
    void SetLayoutDriven(Vec2 newAnchorMin, Vec2 newAnchorMax, Vec2 newOffsetMin, Vec2 newOffsetMax);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Changed();
    void ComputeLocal(const Rect& parentLocal);

    Vec2 anchorMin{0, 0};
    Vec2 anchorMax{1, 1};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 offsetMin{0, 0};
    Vec2 offsetMax{0, 0};
    Vec2 positionOffset{0, 0};
    Vec2 scale{1, 1};
    bool ignoreLayout = false;

    Vec2 declaredSize{-1, -1};
    Detail::StructureToken token;
    mutable Parts parts;
    mutable std::uint64_t partsVersion = 0;
    Rect localRect;
    Rect worldRect;
    Vec2 worldScale{1, 1};
    Vec2 worldOffset{0, 0};
};

// Creates a child object carrying a RectTransform (the usual way to build a UI tree).
Engine::GameObject& CreateUIObject(Engine::GameObject& parent, std::string name);
// The object's RectTransform, added if it has none.
RectTransform& RectOf(Engine::GameObject& object);

}  // namespace Engine::UI
