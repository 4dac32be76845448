// UIScreen: one full-screen panel laid over the map (the home screen, the store, the demons...).
// The screen manager shows and hides it by its stack; a screen that is covered is hidden and
// stays on the stack, one that leaves the stack is closed (Close is where a screen drops what
// belongs to one visit).
//
// Show activates the screen's object at once and lets it enter with a short fade and slide;
// Hide makes it stop taking touches at once and lets it leave the same way, deactivating the
// object when the fade ends (IsShown is false from the call on, so the stack logic never waits
// for a look). Music and ambience emitters, when set, start on their channels when the screen
// is shown. Main thread only; the screen's object carries a CanvasGroup (added if missing) and
// a RectTransform.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/InjectionContext.h"
#include "engine/ui/ScreenMarker.h"

namespace Audio {
class AudioEventEmitter;
class IAudioManager;
}  // namespace Audio
namespace Engine::UI {
class CanvasGroup;
class RectTransform;
}  // namespace Engine::UI

namespace UI {

class UIScreen : public Engine::UI::ScreenMarker {
public:
    // How long a screen takes to enter or leave.
    static constexpr float TransitionSeconds = 0.2f;
    // How far (points) an entering screen slides up into place.
    static constexpr float SlideDistance = 24.0f;

    UIScreen();
    ~UIScreen() override;

    Audio::AudioEventEmitter* musicEventEmitter = nullptr;
    Audio::AudioEventEmitter* ambienceEventEmitter = nullptr;

    Utility::Event<> OnScreenSelected;
    Utility::Event<> OnScreenClosed;

    void Inject(Audio::IAudioManager* manager) { audioManager = manager; }
    void InjectDependencies(Engine::InjectionContext& context) override;

    virtual void Show();
    virtual void Hide();
    virtual void Close();

    void RaiseOnScreenSelected() { OnScreenSelected.Raise(); }
    void RaiseOnScreenClosed() { OnScreenClosed.Raise(); }

    // Shown by the last Show/Hide (whatever the fade is doing).
    bool IsShown() const { return shown; }
    // Whether an enter or leave fade is running.
    bool IsTransitioning() const { return phase != Phase::Idle; }
    // Ends a running fade at its final look (start-up hides everything this way).
    void FinishTransition();
    // Makes the screen's object active and fully visible without showing it: no stack change,
    // no events, no sound (behind the gate's destroy cover).
    void Reveal();
    Audio::IAudioManager* AudioManager() const { return audioManager; }

protected:
    void Awake() override;
    void Update() override;

private:
    enum class Phase { Idle, Entering, Leaving };
    void ApplyLook(float visible);

    Audio::IAudioManager* audioManager = nullptr;
    Engine::UI::CanvasGroup* group = nullptr;
    Engine::UI::RectTransform* rect = nullptr;
    Phase phase = Phase::Idle;
    float elapsed = 0;
    bool shown = false;
};

}  // namespace UI
