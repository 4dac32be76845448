// MuteButton: the sound switch of the settings screen. A press mutes or unmutes every channel
// through the audio manager (the volumes are kept) and the icon follows. Collaborator
// (injected): the audio manager; without one the button does nothing. Main thread only.
#pragma once

#include "ui/screens/UIButtonBase.h"

namespace Audio {
class AudioManager;
}
namespace Engine::UI {
class Image;
}

namespace UI {

class MuteButton final : public UIButtonBase {
public:
    Engine::UI::Image* icon = nullptr;

    void Inject(Audio::AudioManager* manager) { audio = manager; }
    void InjectDependencies(Engine::InjectionContext& context) override;

protected:
    void OnEnable() override;
    void OnSubmit() override;

private:
    void ShowState();
    Audio::AudioManager* audio = nullptr;
};

}  // namespace UI
