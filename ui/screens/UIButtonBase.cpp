/*
 * Pointer clicks and keyboard submits pass the same check and meet in Submit. Submit does not
 * repeat that check, so a direct call runs the action even on a disabled button.
 */
#include "ui/screens/UIButtonBase.h"

#include "audio/AudioEventEmitter.h"
#include "audio/IAudioManager.h"

namespace UI {

void UIButtonBase::InjectDependencies(Engine::InjectionContext& context) {
    context.Call(this, &UIButtonBase::Inject);
}

// A subclass that overrides Awake must call this one, or eventEmitter stays null.
void UIButtonBase::Awake() {
    Engine::UI::Selectable::Awake();
    eventEmitter = GetComponent<Audio::AudioEventEmitter>();
}

void UIButtonBase::OnPointerClick(Engine::UI::Vec2) {
    if (IsInteractable() && IsActiveAndEnabled()) Submit();
}

void UIButtonBase::OnSubmitEvent() {
    if (IsInteractable() && IsActiveAndEnabled()) Submit();
}

void UIButtonBase::Submit() {
    if (audioManager != nullptr) audioManager->PlayEvent(eventEmitter, Audio::AudioChannelType::SFX);
    OnSubmit();
}

}  // namespace UI
