/*
 * Registers each enabled canvas with the UI system and runs the UI step from a routine; the safe
 * area component fits its rect to the display's safe area.
 */
#include "engine/ui/Canvas.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace Engine::UI {

Canvas::Canvas() : rect(&RectOf(Object())) {}

void Canvas::SetSortOrder(int value) {
    sortOrder = value;
    UISystem::MarkLayoutDirty();
}

GameObject& Canvas::CreateSafeArea(std::string name) {
    GameObject& child = CreateUIObject(Object(), std::move(name));
    child.AddComponent<SafeArea>();
    return child;
}

void Canvas::OnEnable() {
    UISystem::Instance().Register(*this);
    pump = StartRoutine(Pump());
}

void Canvas::OnDisable() {
    UISystem::Instance().Unregister(*this);
}

Engine::Routine Canvas::Pump() {
    while (true) {
        // The wait comes first, so enabling a canvas never runs a UI step on the spot.
        co_await Engine::NextFrame{};
        UISystem::Instance().RunFrame();
    }
}

SafeArea::SafeArea() {
    RectOf(Object());
}

void SafeArea::FitSelf(RectTransform& self) {
    const Rect area = UISystem::Instance().SafeArea();
    const RectTransform* parent = self.ParentRect();
    const Vec2 size = UISystem::Instance().ScreenSize();
    const Rect p = parent != nullptr ? parent->LocalRect() : Rect{0, 0, size.x, size.y};
    // Anchors span the parent, so the offsets are edge differences: a 960-high parent at y 0 and
    // an area from y 40 to 940 give 40 and -20.
    self.SetLayoutDriven({0, 0}, {1, 1}, {area.x - p.x, area.y - p.y}, {area.Right() - p.Right(), area.Bottom() - p.Bottom()});
}

}  // namespace Engine::UI
