/*
 * Computes positions and sizes for the children of rows, columns and grids, and fits an element's
 * own rect to its content. Setters and enable or disable callbacks only mark the layout dirty; the
 * geometry is worked out when ArrangeChildren or FitSelf runs. Both kinds of group collect their
 * participants with LayoutChildren, compute rects in the parent's local space and hand them to
 * Put, which writes them as layout-driven offsets. PreferredSize uses the same child list and size
 * rules without moving anything, so a group's reported size matches what it would arrange.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace Engine::UI {

namespace {
float Along(const Rect& r, Axis axis) {
    return axis == Axis::Horizontal ? r.w : r.h;
}
// The size a child has of its own: the size it was given, else what the last layout gave it.
float CurrentSize(const RectTransform& child, Axis axis) {
    // A negative declared size means none was given, and the size of the current rect is used
    // instead.
    const float declared = child.DeclaredSize(axis == Axis::Horizontal ? 0 : 1);
    return declared >= 0 ? declared : Along(child.LocalRect(), axis);
}
}  // namespace

LayoutGroup::LayoutGroup() : rect(&RectOf(Object())) {}

void LayoutGroup::SetPadding(Insets value) {
    padding = value;
    UISystem::MarkLayoutDirty();
}

void LayoutGroup::SetChildAlignment(TextAnchor value) {
    alignment = value;
    UISystem::MarkLayoutDirty();
}

void LayoutGroup::OnEnable() {
    UISystem::MarkLayoutDirty();
}
void LayoutGroup::OnDisable() {
    UISystem::MarkLayoutDirty();
}

const std::vector<RectTransform*>& LayoutGroup::LayoutChildren() const {
    // The list is a buffer owned by the group and refilled on each call. A reference from an
    // earlier call shows the new contents, so don't call this again on the same group while
    // iterating.
    children.clear();
    // Inactive children and those that ignore layout are left out entirely, so they take neither a
    // slot nor spacing.
    for (RectTransform* childRect : rect->Cached().children)
        if (childRect->Object().ActiveSelf() && !childRect->IgnoreLayout()) children.push_back(childRect);
    return children;
}

void LayoutGroup::Put(RectTransform& self, RectTransform& child, Rect rect) {
    const Rect parent = self.LocalRect();
    // With both anchors at zero, offsets count from the parent's top-left corner. A parent at x
    // -100 and a child rect at x -90, width 50, give offsets 10 to 60.
    const Vec2 min{rect.x - parent.x, rect.y - parent.y};
    child.SetLayoutDriven({0, 0}, {0, 0}, min, {min.x + rect.w, min.y + rect.h});
}

float LayoutGroup::AlignFraction(Axis axis) const {
    const int a = static_cast<int>(alignment);
    // Relies on TextAnchor being numbered row by row, three to a row: value 5 gives column 2 and
    // row 1, hence fractions 1.0 horizontally and 0.5 vertically.
    const int step = axis == Axis::Horizontal ? a % 3 : a / 3;
    return static_cast<float>(step) * 0.5f;
}

void HorizontalOrVerticalLayoutGroup::SetSpacing(float value) {
    spacing = value;
    UISystem::MarkLayoutDirty();
}

void HorizontalOrVerticalLayoutGroup::SetControlChildSize(bool width, bool height) {
    controlWidth = width;
    controlHeight = height;
    UISystem::MarkLayoutDirty();
}

void HorizontalOrVerticalLayoutGroup::SetChildForceExpand(bool width, bool height) {
    expandWidth = width;
    expandHeight = height;
    UISystem::MarkLayoutDirty();
}

float HorizontalOrVerticalLayoutGroup::ChildSize(RectTransform& child, Axis axis) const {
    const bool control = axis == Axis::Horizontal ? controlWidth : controlHeight;
    // Arranging and measuring both go through here, which keeps the two in agreement. A controlled
    // axis takes the child's preferred size; otherwise the child keeps its own.
    return control ? LayoutUtility::PreferredSize(child, axis) : CurrentSize(child, axis);
}

void HorizontalOrVerticalLayoutGroup::ArrangeChildren(RectTransform& self) {
    const std::vector<RectTransform*>& list = LayoutChildren();
    // Also protects the subtraction below: size() is unsigned, so size() - 1 would wrap on an
    // empty list.
    if (list.empty()) return;
    const Axis main = vertical ? Axis::Vertical : Axis::Horizontal;
    const Axis cross = vertical ? Axis::Horizontal : Axis::Vertical;
    const bool controlMain = vertical ? controlHeight : controlWidth;
    const bool expandMain = vertical ? expandHeight : expandWidth;
    const bool controlCross = vertical ? controlWidth : controlHeight;
    const bool expandCross = vertical ? expandWidth : expandHeight;

    const Rect local = self.LocalRect();
    const Rect inner{local.x + padding.left, local.y + padding.top, local.w - padding.left - padding.right,
                     local.h - padding.top - padding.bottom};
    const float innerMain = Along(inner, main);
    const float innerCross = Along(inner, cross);

    sizes.clear();
    // Gaps lie only between children, so there is one fewer than there are children.
    float total = spacing * static_cast<float>(list.size() - 1);
    float flexibleTotal = 0;
    for (RectTransform* child : list) {
        sizes.push_back(ChildSize(*child, main));
        total += sizes.back();
        flexibleTotal += LayoutUtility::FlexibleSize(*child, main);
    }
    const float extra = innerMain - total;
    // Only spare room is handed out. Children that need more than the inner size are not shrunk
    // and run past the far edge.
    if (controlMain && extra > 0 && (expandMain || flexibleTotal > 0)) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            const float flexible = LayoutUtility::FlexibleSize(*list[i], main);
            // Flexible weights decide when there are any, else the shares are equal. Inner size
            // 300, spacing 10 and children of 80 and 100 leave 110: weights 1 and 0 give 190 and
            // 100, while no weights with expand on give 135 and 155.
            const float share = flexibleTotal > 0 ? flexible / flexibleTotal : 1.0f / static_cast<float>(list.size());
            sizes[i] += extra * share;
        }
        // The children now fill the space, so the alignment offset below becomes zero.
        total = innerMain;
    }
    // The clamp makes overflowing content start at the leading edge whatever the alignment. With
    // 300 inside, a total of 200 and centre alignment, the first child starts 50 in.
    float cursor = (vertical ? inner.y : inner.x) + std::max(0.0f, innerMain - total) * AlignFraction(main);
    for (std::size_t i = 0; i < list.size(); ++i) {
        RectTransform& child = *list[i];
        float crossSize = controlCross ? (expandCross ? innerCross : LayoutUtility::PreferredSize(child, cross))
                                       : CurrentSize(child, cross);
        // Not clamped, unlike the main axis: a centred child of 140 in a space of 100 starts at
        // -20 and overhangs both sides equally.
        const float crossStart = (vertical ? inner.x : inner.y) + (innerCross - crossSize) * AlignFraction(cross);
        const Rect r = vertical ? Rect{crossStart, cursor, crossSize, sizes[i]} : Rect{cursor, crossStart, sizes[i], crossSize};
        Put(self, child, r);
        cursor += sizes[i] + spacing;
    }
}

float HorizontalOrVerticalLayoutGroup::PreferredSize(Axis axis) const {
    const std::vector<RectTransform*>& list = LayoutChildren();
    // True when the asked axis is the one the children are stacked along; there sizes add up,
    // while across it the largest child decides.
    const bool mainAxis = (axis == Axis::Vertical) == vertical;
    float size = 0;
    for (RectTransform* child : list) {
        const float s = ChildSize(*child, axis);
        size = mainAxis ? size + s : std::max(size, s);
    }
    // A row of widths 80 and 100 with spacing 10 and padding 5 + 5 prefers a width of 200.
    if (mainAxis && !list.empty()) size += spacing * static_cast<float>(list.size() - 1);
    return size + (axis == Axis::Horizontal ? padding.left + padding.right : padding.top + padding.bottom);
}

void GridLayoutGroup::SetCellSize(Vec2 value) {
    cellSize = value;
    UISystem::MarkLayoutDirty();
}

void GridLayoutGroup::SetSpacing(Vec2 value) {
    spacing = value;
    UISystem::MarkLayoutDirty();
}

void GridLayoutGroup::SetConstraint(Constraint value, int count) {
    constraint = value;
    // At least 1, because Shape divides by this count.
    constraintCount = std::max(1, count);
    UISystem::MarkLayoutDirty();
}

void GridLayoutGroup::Shape(std::size_t childCount, float innerWidth, int& columns, int& rows) const {
    const int n = static_cast<int>(childCount);
    if (constraint == Constraint::FixedColumnCount) {
        columns = constraintCount;
    } else if (constraint == Constraint::FixedRowCount) {
        rows = constraintCount;
        // Integer division rounded up: 7 children in 3 rows need (7 + 2) / 3 = 3 columns.
        // Returning here keeps the row count as set, even if the children fill fewer rows.
        columns = std::max(1, (n + rows - 1) / rows);
        return;
    } else {
        // The last column needs no gap after it, so one spacing is added to the width before
        // dividing: 320 with cells of 100 and spacing 10 gives 330 / 110 = 3. The small constant
        // keeps float rounding from losing a column that just fits.
        columns = std::max(1, static_cast<int>(std::floor((innerWidth + spacing.x + 0.001f) / (cellSize.x + spacing.x))));
    }
    rows = std::max(1, (n + columns - 1) / columns);
}

void GridLayoutGroup::ArrangeChildren(RectTransform& self) {
    const std::vector<RectTransform*>& list = LayoutChildren();
    if (list.empty()) return;
    const Rect local = self.LocalRect();
    const Rect inner{local.x + padding.left, local.y + padding.top, local.w - padding.left - padding.right,
                     local.h - padding.top - padding.bottom};
    int columns = 1;
    int rows = 1;
    Shape(list.size(), inner.w, columns, rows);
    // Alignment uses the columns that are actually occupied, so two children in a five-column grid
    // are centred as a block two cells wide.
    const int used = std::min(columns, static_cast<int>(list.size()));
    const float blockW = static_cast<float>(used) * cellSize.x + static_cast<float>(used - 1) * spacing.x;
    const float blockH = static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y;
    const float x0 = inner.x + std::max(0.0f, inner.w - blockW) * AlignFraction(Axis::Horizontal);
    const float y0 = inner.y + std::max(0.0f, inner.h - blockH) * AlignFraction(Axis::Vertical);
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Cells fill left to right, then down, under each constraint: with 3 columns, index 4
        // lands in column 1, row 1.
        const int column = static_cast<int>(i) % columns;
        const int row = static_cast<int>(i) / columns;
        Put(self, *list[i],
            {x0 + static_cast<float>(column) * (cellSize.x + spacing.x), y0 + static_cast<float>(row) * (cellSize.y + spacing.y),
             cellSize.x, cellSize.y});
    }
}

float GridLayoutGroup::PreferredSize(Axis axis) const {
    const std::vector<RectTransform*>& list = LayoutChildren();
    // Without a fixed count the columns depend on the current width, so the preferred height is
    // right only once the width has been set.
    const Rect local = rect->LocalRect();
    int columns = 1;
    int rows = 1;
    Shape(list.size(), local.w - padding.left - padding.right, columns, rows);
    if (axis == Axis::Horizontal) {
        // An empty grid still reports the width of one cell, whereas its height below is padding
        // alone.
        const int used = std::max(1, std::min(columns, static_cast<int>(list.size())));
        return padding.left + padding.right + static_cast<float>(used) * cellSize.x + static_cast<float>(used - 1) * spacing.x;
    }
    if (list.empty()) return padding.top + padding.bottom;
    // Seven cells 50 high in 3 columns with spacing 10 need 3 * 50 + 2 * 10 = 170 plus padding.
    return padding.top + padding.bottom + static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y;
}

void LayoutElement::SetMinSize(Vec2 value) {
    minSize = value;
    UISystem::MarkLayoutDirty();
}
void LayoutElement::SetPreferredSize(Vec2 value) {
    preferred = value;
    UISystem::MarkLayoutDirty();
}
void LayoutElement::SetFlexibleSize(Vec2 value) {
    flexible = value;
    UISystem::MarkLayoutDirty();
}

void LayoutElement::OnEnable() {
    UISystem::MarkLayoutDirty();
}
void LayoutElement::OnDisable() {
    UISystem::MarkLayoutDirty();
}
void ContentSizeFitter::OnEnable() {
    UISystem::MarkLayoutDirty();
}
void ContentSizeFitter::OnDisable() {
    UISystem::MarkLayoutDirty();
}

ContentSizeFitter::ContentSizeFitter() {
    // Called for its side effect: it makes sure the object has a RectTransform for FitSelf to work
    // on.
    RectOf(Object());
}

void ContentSizeFitter::SetFit(Fit horizontal, Fit vertical) {
    horizontalFit = horizontal;
    verticalFit = vertical;
    UISystem::MarkLayoutDirty();
}

void ContentSizeFitter::FitSelf(RectTransform& self) {
    if (!IsActiveAndEnabled()) return;
    const RectTransform* parent = self.ParentRect();
    const Vec2 screen = UISystem::Instance().ScreenSize();
    // An element without a parent rect is measured against the whole screen.
    const Rect p = parent != nullptr ? parent->LocalRect() : Rect{0, 0, screen.x, screen.y};
    Vec2 sizeDelta = self.SizeDelta();
    bool changed = false;
    for (Axis axis : {Axis::Horizontal, Axis::Vertical}) {
        const Fit fit = axis == Axis::Horizontal ? horizontalFit : verticalFit;
        if (fit == Fit::Unconstrained) continue;
        const float want = fit == Fit::PreferredSize ? LayoutUtility::PreferredSize(self, axis) : LayoutUtility::MinSize(self, axis);
        // The anchors already span part of the parent, and sizeDelta is what gets added to that.
        // Anchors 0 to 1 in a parent 300 wide with a wanted width of 120 give 120 - 300 = -180.
        const float span = axis == Axis::Horizontal ? (self.AnchorMax().x - self.AnchorMin().x) * p.w
                                                    : (self.AnchorMax().y - self.AnchorMin().y) * p.h;
        (axis == Axis::Horizontal ? sizeDelta.x : sizeDelta.y) = want - span;
        changed = true;
    }
    // With both axes unconstrained the rect is not marked as layout-driven.
    if (!changed) return;
    const Vec2 position = self.AnchoredPosition();
    const Vec2 pivot = self.Pivot();
    // Keeps the anchored position and resizes around the pivot: position 50, size 100 and pivot
    // 0.5 give offsets 0 to 100.
    const Vec2 min{position.x - sizeDelta.x * pivot.x, position.y - sizeDelta.y * pivot.y};
    self.SetLayoutDriven(self.AnchorMin(), self.AnchorMax(), min, min + sizeDelta);
}

}  // namespace Engine::UI
