/*
 * Keeps a pressed flag from pointer events and turns it, together with interactability, into a
 * tint and an optional sprite on the target graphic. Pointer events, Awake, Update and OnDisable
 * all end in ApplyLook, which works out the state afresh, so no look is stored that could go
 * stale.
 */
#include "engine/ui/Selectable.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Engine::UI {

Selectable::Selectable() : rect(&RectOf(Object())) {}

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::InteractableAt(Object());
}

Selectable::State Selectable::CurrentState() const {
    // Disabled wins over pressed: a control switched off while held looks disabled at once, though
    // its pressed flag stays set.
    if (!IsInteractable()) return State::Disabled;
    return pressed ? State::Pressed : State::Normal;
}

void Selectable::SetTints(Color normal, Color pressedValue, Color disabled) {
    normalTint = normal;
    pressedTint = pressedValue;
    disabledTint = disabled;
    ApplyLook();
}

void Selectable::SetStateSprites(std::string_view pressedValue, std::string_view disabledValue) {
    pressedSprite.assign(pressedValue);
    disabledSprite.assign(disabledValue);
    // Remembers the sprite showing now, so that the normal state can bring it back.
    if (auto* image = dynamic_cast<Image*>(target)) normalSprite = image->Sprite();
    ApplyLook();
}

void Selectable::Awake() {
    // A target set before Awake is kept; otherwise the object's own Image is used, if it has one.
    if (target == nullptr && !targetSearched) {
        target = Object().GetComponent<Image>();
        targetSearched = true;
    }
    if (auto* image = dynamic_cast<Image*>(target)) normalSprite = image->Sprite();
    ApplyLook();
}

void Selectable::Update() {
    // Interactability can change from above (a CanvasGroup) without telling the control.
    ApplyLook();
}

void Selectable::OnDisable() {
    // A control disabled while held must not come back looking pressed.
    pressed = false;
    ApplyLook();
}

void Selectable::ApplyLook() {
    if (target == nullptr) return;
    const State state = CurrentState();
    target->SetStateTint(state == State::Pressed ? pressedTint : (state == State::Disabled ? disabledTint : normalTint));
    // Without state sprites the image's sprite is left alone, so other code may change it freely.
    if (pressedSprite.empty() && disabledSprite.empty()) return;
    if (auto* image = dynamic_cast<Image*>(target)) {
        // A state with no sprite of its own falls back to the remembered normal one.
        const std::string& want = state == State::Pressed && !pressedSprite.empty()     ? pressedSprite
                                  : state == State::Disabled && !disabledSprite.empty() ? disabledSprite
                                                                                        : normalSprite;
        image->SetSprite(want);
    }
}

void Selectable::OnPointerDown(Vec2) {
    pressed = true;
    ApplyLook();
}

void Selectable::OnPointerUp(Vec2) {
    pressed = false;
    ApplyLook();
}

void Selectable::OnPressCancel() {
    pressed = false;
    ApplyLook();
}

}  // namespace Engine::UI
