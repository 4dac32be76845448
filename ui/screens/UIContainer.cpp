/*
 * Registers the held managers by type, skipping null ones so that no empty entry is made for them.
 */
#include "ui/screens/UIContainer.h"

#include "audio/AudioManager.h"
#include "ui/screens/UIMessageManager.h"
#include "ui/screens/UIScreenManager.h"

namespace UI {

void UIContainer::SetContainer() {
    if (values.audio != nullptr) {
        // One object goes in under two types: MuteButton injects the concrete manager,
        // UIButtonBase the interface.
        SetValue<Audio::AudioManager>(values.audio);
        SetValue<Audio::IAudioManager>(values.audio);
    }
    if (values.screenManager != nullptr) {
        SetValue<UIScreenManager>(values.screenManager);
        SetValue<IRequestManager>(values.screenManager);
    }
    if (values.messages != nullptr) SetValue<UIMessageManager>(values.messages);
}

}  // namespace UI
