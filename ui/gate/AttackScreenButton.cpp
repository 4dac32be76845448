/*
 * Opens the screen of the gate this control was given. A tap reaches the screen manager only when
 * both it and the gate are set; otherwise nothing happens.
 */
#include "ui/gate/AttackScreenButton.h"

#include "audio/IAudioManager.h"
#include "ui/screens/UIScreenManager.h"

namespace UI::Gate {

void AttackScreenButton::InjectDependencies(Engine::InjectionContext& context) {
    context.Call(this, &AttackScreenButton::Inject);
}

void AttackScreenButton::Inject(Audio::IAudioManager* audio, UIScreenManager* screens) {
    UIButtonBase::Inject(audio);
    screenManager = screens;
}

void AttackScreenButton::OnSubmit() {
    if (screenManager != nullptr && targetGoh != nullptr) screenManager->SetGoHScreen(targetGoh);
}

}  // namespace UI::Gate
