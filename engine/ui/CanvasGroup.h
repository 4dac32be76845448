// CanvasGroup: fades and locks a whole subtree. Alpha multiplies down the tree (a group inside
// a group at 0.5 and 0.5 draws at 0.25); interactable false makes every control below refuse
// presses and show its disabled look; blocksRaycasts false lets touches pass through the
// subtree to whatever lies behind it. Main thread only.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace Engine::UI {

class CanvasGroup final : public Engine::Component {
public:
    float Alpha() const { return alpha; }
    void SetAlpha(float value) { alpha = value < 0 ? 0 : (value > 1 ? 1 : value); }
    bool Interactable() const { return interactable; }
    void SetInteractable(bool value) { interactable = value; }
    bool BlocksRaycasts() const { return blocksRaycasts; }
    void SetBlocksRaycasts(bool value) { blocksRaycasts = value; }

    // Whether the groups on `object` and its ancestors all allow interaction / raycasts.
    static bool InteractableAt(const Engine::GameObject& object);
    static bool BlocksRaycastsAt(const Engine::GameObject& object);
    // Product of the alphas of the enabled groups on `object` and its ancestors.
    static float AlphaAt(const Engine::GameObject& object);

private:
    Detail::StructureToken token;
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

}  // namespace Engine::UI
