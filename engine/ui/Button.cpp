/*
 * Raises the click event only while the control is interactable.
 */
#include "engine/ui/Button.h"

namespace Engine::UI {

void Button::OnPointerClick(Vec2) {
    if (IsInteractable()) OnClick.Raise();
}

}  // namespace Engine::UI
