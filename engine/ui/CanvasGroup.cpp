/*
 * Combines the enabled canvas groups on an object and its ancestors: both flags must hold in every
 * group, and alphas multiply. With no group the answers are true and 1.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace Engine::UI {

namespace {
template <typename F>
void ForEachGroup(const GameObject& object, F&& f) {
    const RectTransform* rect = object.GetComponent<RectTransform>();
    // Without a rect there is no cached chain to follow, so this walks the object parents and
    // looks up each group.
    if (rect == nullptr) {
        for (const GameObject* o = &object; o != nullptr; o = o->Parent())
            if (const auto* g = o->GetComponent<CanvasGroup>(); g != nullptr && g->Enabled()) f(*g);
        return;
    }
    // Follows cached parents and groups, avoiding a component lookup per level.
    for (; rect != nullptr; rect = rect->Cached().parent)
        if (const CanvasGroup* g = rect->Cached().group; g != nullptr && g->Enabled()) f(*g);
}
}  // namespace

bool CanvasGroup::InteractableAt(const GameObject& object) {
    bool result = true;
    ForEachGroup(object, [&result](const CanvasGroup& g) { result = result && g.Interactable(); });
    return result;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject& object) {
    bool result = true;
    ForEachGroup(object, [&result](const CanvasGroup& g) { result = result && g.BlocksRaycasts(); });
    return result;
}

float CanvasGroup::AlphaAt(const GameObject& object) {
    float result = 1;
    ForEachGroup(object, [&result](const CanvasGroup& g) { result *= g.Alpha(); });
    return result;
}

}  // namespace Engine::UI
