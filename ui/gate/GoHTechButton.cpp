/*
 * Shows one tech's name and state and opens an info popup when pressed. InitializeGoHTechButton
 * binds the tech and clears the shown flag, so the following SetState applies its image and
 * interactability even if the state is the same as before.
 */
#include "ui/gate/GoHTechButton.h"

#include "accounts/localization/LocalizationText.h"
#include "audio/IAudioManager.h"
#include "data/messages/IUIMessageManager.h"
#include "engine/ui/Image.h"
#include "gameplay/techs/TechCard.h"

namespace UI::Gate {

using Gameplay::Detail::TechSlotState;

void GoHTechButton::InjectDependencies(Engine::InjectionContext& context) {
    context.Call(this, &GoHTechButton::Inject);
}

void GoHTechButton::Inject(Audio::IAudioManager* audio, InGameData::IUIMessageManager* messages) {
    UIButtonBase::Inject(audio);
    messageManager = messages;
}

void GoHTechButton::InitializeGoHTechButton(const Gameplay::TechCard* techCard) {
    tech = techCard;
    if (nameLabel != nullptr && tech != nullptr) nameLabel->SetKeyAndUpdate(tech->Name());
    stateShown = false;
}

void GoHTechButton::SetState(TechSlotState state) {
    // currentState starts as unavailable, so without stateShown a first call with unavailable
    // would return here and leave the locked sprite unset.
    if (stateShown && state == currentState) return;
    stateShown = true;
    currentState = state;
    SetInteractable(state != TechSlotState::unavailable);
    if (stateImage == nullptr) return;
    switch (state) {
        case TechSlotState::unavailable:
            stateImage->SetSprite(LockedSprite);
            break;
        case TechSlotState::available:
            stateImage->SetSprite(AvailableSprite);
            break;
        case TechSlotState::used:
            stateImage->SetSprite(UsedSprite);
            break;
    }
}

void GoHTechButton::OnSubmit() {
    // A button with no tech bound, or without the injected message manager, ignores the press.
    if (tech == nullptr || messageManager == nullptr) return;
    messageManager->DisplayInfoPopup(tech->Name(), tech->Description());
}

}  // namespace UI::Gate
