// Button: raises OnClick when a finger presses and releases it without dragging away.
// Looks (tints, sprites) and interactability come from Selectable. Touches land on raycast
// targets, so a button needs one on its object or below it: its Image (a fully transparent one
// still takes touches, which is how a text-only button gets its touch area). Main thread only.
#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace Engine::UI {

class Button : public Selectable {
public:
    Utility::Event<> OnClick;

    const char* TypeName() const override { return "Button"; }
    void OnPointerClick(Vec2 position) override;
};

}  // namespace Engine::UI
