// Layout groups: place the active children of their object (those not ignoring layout) in a
// column (VerticalLayoutGroup), a row (HorizontalLayoutGroup) or a grid (GridLayoutGroup).
//
// Inside the padding, children follow each other with `spacing` between them; the block sits
// where ChildAlignment puts it when it is smaller than the rect. With ControlChildSize a child
// gets its preferred size (LayoutElement, Text, a nested group) instead of keeping its own; with
// ChildForceExpand as well, the room left over is shared among the children (by their flexible
// sizes, equally when none has one). A group drives its children's anchors and offsets: they
// become top-left anchored. As a layout element a group prefers the size that holds all its
// children, which a ContentSizeFitter uses for scroll contents. Main thread only.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/TextLayout.h"

namespace Engine::UI {

class LayoutGroup : public Engine::Component, public IChildLayout, public ILayoutElement {
public:
    LayoutGroup();
    ~LayoutGroup() override = default;

    Insets Padding() const { return padding; }
    void SetPadding(Insets value);
    TextAnchor ChildAlignment() const { return alignment; }
    void SetChildAlignment(TextAnchor value);

protected:
    // Active children taking part in layout, in order (a reused buffer).
    const std::vector<RectTransform*>& LayoutChildren() const;
    static void Put(RectTransform& self, RectTransform& child, Rect rect);
    // 0, 0.5 or 1 along the axis, from the alignment.
    float AlignFraction(Axis axis) const;
    void OnEnable() override;
    void OnDisable() override;

    Insets padding;
    TextAnchor alignment = TextAnchor::UpperLeft;

    RectTransform* rect;

private:
    mutable std::vector<RectTransform*> children;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical(vertical) {}

    float Spacing() const { return spacing; }
    void SetSpacing(float value);
    // Width / height of the children set by the group (their preferred sizes).
    void SetControlChildSize(bool width, bool height);
    // Children share the room left over (needs the matching control flag).
    void SetChildForceExpand(bool width, bool height);

    void ArrangeChildren(RectTransform& self) override;
    float PreferredSize(Axis axis) const override;

private:
    float ChildSize(RectTransform& child, Axis axis) const;

    bool vertical;
    float spacing = 0;
    bool controlWidth = false;
    bool controlHeight = false;
    bool expandWidth = false;
    bool expandHeight = false;
    mutable std::vector<float> sizes;
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class GridLayoutGroup final : public LayoutGroup {
public:
    enum class Constraint : unsigned char { Flexible, FixedColumnCount, FixedRowCount };

    Vec2 CellSize() const { return cellSize; }
    void SetCellSize(Vec2 value);
    Vec2 Spacing() const { return spacing; }
    void SetSpacing(Vec2 value);
    // Flexible fits as many columns as the width holds.
    void SetConstraint(Constraint value, int count = 1);

    // Columns and rows for `childCount` children in a rect of `innerWidth`.
    void Shape(std::size_t childCount, float innerWidth, int& columns, int& rows) const;

    void ArrangeChildren(RectTransform& self) override;
    float PreferredSize(Axis axis) const override;

private:
    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 1;
};

// Overrides the layout sizes of its object (-1 = no opinion); it outranks Text and groups.
class LayoutElement final : public Engine::Component, public ILayoutElement {
public:
    void SetMinSize(Vec2 value);
    void SetPreferredSize(Vec2 value);
    void SetFlexibleSize(Vec2 value);
    float MinSize(Axis axis) const override { return axis == Axis::Horizontal ? minSize.x : minSize.y; }
    float PreferredSize(Axis axis) const override { return axis == Axis::Horizontal ? preferred.x : preferred.y; }
    float FlexibleSize(Axis axis) const override { return axis == Axis::Horizontal ? flexible.x : flexible.y; }
    int LayoutPriority() const override { return 1; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Vec2 minSize{-1, -1};
    Vec2 preferred{-1, -1};
    Vec2 flexible{-1, -1};
};

// Resizes its object to its preferred size on the chosen axes (a scroll view's content under a
// vertical group), keeping its pivot in place.
class ContentSizeFitter final : public Engine::Component, public ISelfLayout {
public:
    enum class Fit : unsigned char { Unconstrained, PreferredSize, MinSize };
    ContentSizeFitter();
    void SetFit(Fit horizontal, Fit vertical);
    void FitSelf(RectTransform& self) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Fit horizontalFit = Fit::Unconstrained;
    Fit verticalFit = Fit::PreferredSize;
};

}  // namespace Engine::UI
