/*
 * A button that flips the audio manager's mute flag and picks its icon from that flag, keeping no
 * copy of the state.
 */
#include "ui/screens/SettingsButtons.h"

#include "audio/AudioManager.h"
#include "engine/ui/Image.h"

namespace UI {

void MuteButton::InjectDependencies(Engine::InjectionContext& context) {
    // The base takes its own audio pointer, the one Submit plays the click through.
    UIButtonBase::InjectDependencies(context);
    context.Call(this, &MuteButton::Inject);
}

void MuteButton::OnEnable() {
    UIButtonBase::OnEnable();
    // The flag may have changed while the button was disabled.
    ShowState();
}

void MuteButton::OnSubmit() {
    if (audio == nullptr) return;
    audio->SetMuted(!audio->Muted());
    ShowState();
}

void MuteButton::ShowState() {
    if (icon != nullptr && audio != nullptr) icon->SetSprite(audio->Muted() ? "icon_sound_off" : "icon_sound_on");
}

}  // namespace UI
