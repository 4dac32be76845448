// UIButtonBase: the base of every game button. A click (finger released over it without a drag)
// or a submit (keyboard) on an interactable button plays the click sound of the emitter on its
// object, through the audio manager, and then runs the button's action (OnSubmit). A button
// that is not interactable — its own flag, or a CanvasGroup above it — ignores both.
//
// A Selectable: its look (normal / pressed / disabled) shows on the image of its object. The
// emitter is looked up when the button awakes (it may be absent: no sound); the audio manager
// is injected (may be absent: no sound). Main thread only.
#pragma once

#include "engine/core/InjectionContext.h"
#include "engine/ui/Selectable.h"

namespace Audio {
class AudioEventEmitter;
class IAudioManager;
}  // namespace Audio

namespace UI {

class UIButtonBase : public Engine::UI::Selectable {
public:
    void Inject(Audio::IAudioManager* manager) { audioManager = manager; }
    void InjectDependencies(Engine::InjectionContext& context) override;

    // Click sound, then the action.
    void Submit();
    // A keyboard submit on the button.
    void OnSubmitEvent();

    const char* TypeName() const override { return "Button"; }
    void OnPointerClick(Engine::UI::Vec2 position) override;

    Audio::AudioEventEmitter* EventEmitter() const { return eventEmitter; }

protected:
    void Awake() override;
    virtual void OnSubmit() = 0;

    Audio::IAudioManager* audioManager = nullptr;
    Audio::AudioEventEmitter* eventEmitter = nullptr;
};

}  // namespace UI
