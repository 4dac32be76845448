/*
 * Shows a list of any length with a small pool of row objects that are moved and refilled as the
 * view scrolls. Setup, a new row count, Refresh and the scroll event all end in Place, which sizes
 * the content, runs layout, grows the pool if needed and gives each slot an index. The scroll path
 * rebinds just the slots whose index changed; the other paths rebind every shown row. The pool
 * never shrinks, and slots past the end of the list are switched off.
 */
#include "engine/ui/RecyclingList.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UISystem.h"

namespace Engine::UI {

void RecyclingList::Setup(ScrollView& scrollView, float height, float gap, Builder build, Binder bind) {
    // Setup may run again: dropping the old subscription first keeps a former view from still
    // driving this list.
    if (view != nullptr) view->OnValueChanged.Remove(this, &RecyclingList::OnScrolled);
    view = &scrollView;
    rowHeight = height > 0 ? height : 1;
    spacing = gap;
    builder = std::move(build);
    binder = std::move(bind);
    if (view->Content() == nullptr) {
        GameObject& content = CreateUIObject(view->Object(), "Content");
        RectTransform& rect = RectOf(content);
        rect.SetAnchors({0, 0}, {1, 0});
        rect.SetPivot({0, 0});
        rect.SetOffsets({0, 0}, {0, 0});
        view->SetContent(&rect);
    }
    view->OnValueChanged.Add(this, &RecyclingList::OnScrolled);
    Place(true);
}

void RecyclingList::OnDestroy() {
    if (view != nullptr) view->OnValueChanged.Remove(this, &RecyclingList::OnScrolled);
}

void RecyclingList::SetRowCount(int count) {
    rowCount = std::max(0, count);
    Place(true);
}

void RecyclingList::Refresh() {
    Place(true);
}

GameObject* RecyclingList::RowFor(int index) const {
    // A switched-off slot keeps its last bound index, so the active check is needed to skip stale
    // matches.
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (boundIndex[i] == index && rows[i]->ActiveSelf()) return rows[i];
    return nullptr;
}

void RecyclingList::OnScrolled(Vec2) {
    Place(false);
}

void RecyclingList::Place(bool rebindAll) {
    // Clamping the scroll position below raises OnValueChanged, which leads back here; the nested
    // call returns and the outer pass goes on with the clamped position.
    if (view == nullptr || view->Content() == nullptr || placing) return;
    placing = true;
    RectTransform& content = *view->Content();
    const float pitch = rowHeight + spacing;
    // No gap follows the last row: 10 rows of 40 with spacing 5 give 10 * 45 - 5 = 445.
    const float total = rowCount > 0 ? static_cast<float>(rowCount) * pitch - spacing : 0;
    const Vec2 size = content.SizeDelta();
    if (size.y != total) content.SetSizeDelta({size.x, total});

    // The scroll range and viewport height below come from computed rects, so the new content size
    // must be laid out first.
    UISystem::Instance().LayoutNow();
    // A shorter list than the scroll position shows: back to its end.
    if (view->ScrollPosition().y < view->MinScroll().y) view->SetScrollPosition(view->ScrollPosition());
    const float viewHeight = view->Viewport().LocalRect().h;
    // A 300-point viewport with pitch 45 needs ceil(6.67) + 2 = 9 rows, which covers rows cut off
    // at both edges.
    const auto needed = static_cast<std::size_t>(std::ceil(viewHeight / pitch)) + 2;
    while (rows.size() < needed) {
        GameObject& row = CreateUIObject(content.Object(), "Row");
        if (builder) builder(row);
        rows.push_back(&row);
        // No index is -1, so a new row is bound the first time it is shown.
        boundIndex.push_back(-1);
    }
    const float scrolled = -view->ScrollPosition().y;
    // Content pulled down past its top makes scrolled negative; the first row then stays 0.
    first = std::max(0, static_cast<int>(std::floor(scrolled / pitch)));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Each index keeps to one slot (index mod pool size), so scrolling rebinds only the
        // rows that came into view.
        const int slotBase = first - first % static_cast<int>(rows.size());
        // With 9 slots and first = 11, slotBase is 9: slots 0 and 1 would get 9 and 10, already
        // scrolled past, so they take 18 and 19. Moving on to first = 12 changes slot 2 alone,
        // from 11 to 20.
        int index = slotBase + static_cast<int>(i);
        if (index < first) index += static_cast<int>(rows.size());
        GameObject& row = *rows[i];
        const bool shown = index < rowCount;
        if (row.ActiveSelf() != shown) row.SetActive(shown);
        if (!shown) continue;
        if (boundIndex[i] != index || rebindAll) {
            RectTransform& rect = RectOf(row);
            const float y = static_cast<float>(index) * pitch;
            rect.SetAnchors({0, 0}, {1, 0});
            rect.SetOffsets({0, y}, {0, y + rowHeight});
            boundIndex[i] = index;
            if (binder) binder(row, index);
        }
    }
    placing = false;
}

}  // namespace Engine::UI
