/*
 * Lists what is on screen by walking each canvas's tree after a layout, then filters, dumps or
 * taps the result. Walk carries alpha and clip down by value, narrowing them as it goes, and adds
 * one record per visible widget. Tap and Drag never call a widget: they queue pointer events that
 * UISystem later dispatches. A record is a snapshot with a raw object pointer, so use it before
 * the UI changes.
 */
#include "engine/ui/WidgetQuery.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IDisplay.h"
#include "engine/ui/IPointerInput.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenMarker.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

namespace Engine::UI {

namespace {

// The cast also matches derived types, so asking for Selectable or Graphic finds whichever
// concrete control or graphic comes first.
template <typename T>
T* Enabled(const GameObject& o) {
    for (std::size_t i = 0, n = o.ComponentCount(); i < n; ++i) {
        Component& c = o.ComponentAt(i);
        if (!c.IsActiveAndEnabled()) continue;
        if (auto* t = dynamic_cast<T*>(&c)) return t;
    }
    return nullptr;
}

void CollectTexts(const GameObject& o, std::string& out, bool top) {
    if (!o.ActiveSelf()) return;
    // A control nested in another keeps its texts for its own record; top exempts the control the
    // search began at.
    if (!top && Enabled<Selectable>(o) != nullptr) return;
    if (const Text* t = Enabled<Text>(o); t != nullptr && !t->ShownText().empty()) {
        // Empty texts add no space: "Buy", "" and "50" give "Buy 50".
        if (!out.empty()) out.push_back(' ');
        out += t->ShownText();
    }
    for (std::size_t i = 0, n = o.ChildCount(); i < n; ++i) CollectTexts(o.Child(i), out, false);
}

std::string PathOf(const GameObject& o) {
    std::string path = o.Name();
    for (const GameObject* p = o.Parent(); p != nullptr; p = p->Parent()) path = p->Name() + "/" + path;
    return path;
}

std::string ScreenOf(const GameObject& o) {
    for (const GameObject* p = &o; p != nullptr; p = p->Parent())
        if (p->GetComponent<ScreenMarker>() != nullptr) return p->Name();
    return {};
}

void Walk(GameObject& o, float alpha, Rect clip, std::vector<WidgetInfo>& out) {
    if (!o.ActiveSelf()) return;
    const RectTransform* rect = o.GetComponent<RectTransform>();
    if (rect == nullptr) return;
    if (const CanvasGroup* g = Enabled<CanvasGroup>(o)) alpha *= g->Alpha();
    if (alpha <= 0) return;
    const Selectable* control = Enabled<Selectable>(o);
    const ScrollView* scroll = Enabled<ScrollView>(o);
    const Graphic* graphic = Enabled<Graphic>(o);
    const Rect r = rect->WorldRect();
    // A widget outside the clip is not listed, but the walk goes on, as a child may lie outside
    // its parent's rect and still be on screen.
    if ((control != nullptr || scroll != nullptr || graphic != nullptr) && Overlaps(r, clip)) {
        WidgetInfo info;
        info.object = &o;
        info.path = PathOf(o);
        info.name = o.Name();
        // The control wins over the scroll view, and that over the graphic, so a button with an
        // image is listed once, as the control.
        info.type = control != nullptr ? control->TypeName() : (scroll != nullptr ? "ScrollView" : graphic->TypeName());
        if (control != nullptr)
            CollectTexts(o, info.text, true);
        else if (const Text* t = Enabled<Text>(o))
            info.text = t->ShownText();
        info.rect = r;
        // False for scroll views and plain graphics, so a filter with the default interactableOnly
        // never finds them.
        info.interactable = control != nullptr && control->IsInteractable() && CanvasGroup::BlocksRaycastsAt(o);
        info.screen = ScreenOf(o);
        out.push_back(std::move(info));
    }
    if (graphic != nullptr && graphic->DrawsChildren()) return;
    // Narrowed after the object's own record, since the mask clips only what is below it.
    if (Enabled<RectMask>(o) != nullptr) clip = Intersect(clip, r);
    // Nested canvases are skipped because VisibleWidgets walks them as roots of their own;
    // entering them here would list their widgets twice.
    for (std::size_t i = 0, n = o.ChildCount(); i < n; ++i)
        if (o.Child(i).GetComponent<Canvas>() == nullptr) Walk(o.Child(i), alpha, clip, out);
}

}  // namespace

std::vector<WidgetInfo> WidgetQuery::VisibleWidgets() {
    UISystem& ui = UISystem::Instance();
    ui.LayoutNow();
    const Vec2 size = ui.ScreenSize();
    std::vector<WidgetInfo> out;
    for (Canvas* canvas : ui.Canvases()) {
        GameObject& root = canvas->Object();
        if (!root.ActiveInHierarchy()) continue;
        const float above = root.Parent() != nullptr ? CanvasGroup::AlphaAt(*root.Parent()) : 1.0f;
        Walk(root, above, {0, 0, size.x, size.y}, out);
    }
    return out;
}

std::optional<WidgetInfo> WidgetQuery::Find(const WidgetFilter& filter) {
    int seen = 0;
    for (WidgetInfo& w : VisibleWidgets()) {
        if (filter.interactableOnly && !w.interactable) continue;
        if (!filter.name.empty() && w.name != filter.name) continue;
        if (!filter.text.empty() && w.text.find(filter.text) == std::string::npos) continue;
        // Only matches are counted, so index 1 is the second match; a negative index finds
        // nothing.
        if (seen++ == filter.index) return std::move(w);
    }
    return std::nullopt;
}

// An ordered_json object keeps its keys in the order they are added, so records always read alike.
nlohmann::ordered_json WidgetQuery::Dump() {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const WidgetInfo& w : VisibleWidgets()) {
        nlohmann::ordered_json record;
        record["path"] = w.path;
        record["name"] = w.name;
        record["type"] = w.type;
        record["text"] = w.text;
        record["rect"] = {w.rect.x, w.rect.y, w.rect.w, w.rect.h};
        record["interactable"] = w.interactable;
        record["screen"] = w.screen;
        out.push_back(std::move(record));
    }
    return out;
}

// True means the events were queued, not that the widget reacted: if another raycast target covers
// the centre, that one gets the tap.
bool WidgetQuery::Tap(const WidgetInfo& widget) {
    IDisplay* display = UISystem::Instance().Display();
    if (display == nullptr) return false;
    const Vec2 c = widget.rect.Center();
    display->Pointer().Inject(PointerEvent{PointerEvent::Kind::Down, 1, c});
    display->Pointer().Inject(PointerEvent{PointerEvent::Kind::Up, 1, c});
    return true;
}

bool WidgetQuery::Tap(const WidgetFilter& filter) {
    const std::optional<WidgetInfo> w = Find(filter);
    return w && Tap(*w);
}

bool WidgetQuery::Drag(Vec2 from, Vec2 to, int steps) {
    IDisplay* display = UISystem::Instance().Display();
    if (display == nullptr) return false;
    IPointerInput& p = display->Pointer();
    p.Inject(PointerEvent{PointerEvent::Kind::Down, 1, from});
    // At least one step, which also avoids dividing by zero below.
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i) {
        // Runs from 1/steps to 1, so the last Move is at the end point. From x 0 to 80 in 8 steps
        // the moves land on 10, 20 and so on; at the default threshold the first is still a press
        // and the drag begins at 20.
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        p.Inject(PointerEvent{PointerEvent::Kind::Move, 1, from + (to - from) * t});
    }
    p.Inject(PointerEvent{PointerEvent::Kind::Up, 1, to});
    return true;
}

}  // namespace Engine::UI
