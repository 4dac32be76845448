// Canvas: the root of one UI tree. It fills the display's logical size; canvases are drawn in
// ascending SortOrder (the last one on top) and hit-tested in the reverse order.
//
// How the UI runs: every enabled canvas keeps a routine that calls UISystem::RunFrame once per
// frame, so the UI step runs in the frame's routine step, after every component's Update (what
// an Update changes is laid out and drawn in the same frame). The first canvas to get there does
// the work for all of them; see UISystem for the step itself.
//
// Put a Canvas on a root object (it adds its RectTransform); build screens inside the child
// that CreateSafeArea makes so they stay clear of notches. Main thread only.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"

namespace Engine::UI {

class Canvas final : public Engine::Component {
public:
    Canvas();

    int SortOrder() const { return sortOrder; }
    void SetSortOrder(int value);

    RectTransform& Transform() const { return *rect; }
    // A child stretched over the display's safe area.
    Engine::GameObject& CreateSafeArea(std::string name = "SafeArea");

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Routine Pump();

    Detail::StructureToken token;
    RectTransform* rect;
    int sortOrder = 0;
    Engine::RoutineHandle pump;
};

// Keeps its rect on the display's safe area (its parent should be the canvas root, whose rect
// is the whole screen).
class SafeArea final : public Engine::Component, public ISelfLayout {
public:
    SafeArea();
    void FitSelf(RectTransform& self) override;
};

}  // namespace Engine::UI
