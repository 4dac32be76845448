/*
 * Runs a screen's visibility as a small state machine: Show and Hide set the phase and reset the
 * clock, Update advances the fade, and ApplyLook turns progress into alpha and offset. The shown
 * flag changes at once and is kept apart from the phase, so callers can rely on it during a fade.
 */
#include "ui/screens/UIScreen.h"

#include <algorithm>

#include "audio/IAudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace UI {

UIScreen::UIScreen() = default;
UIScreen::~UIScreen() = default;

void UIScreen::InjectDependencies(Engine::InjectionContext& context) { context.Call(this, &UIScreen::Inject); }

void UIScreen::Awake() {
    group = Object().GetComponent<Engine::UI::CanvasGroup>();
    // Show, Hide and Reveal call Awake themselves when the group is still missing, so it may run
    // more than once; overrides must allow for that.
    if (group == nullptr) group = &Object().AddComponent<Engine::UI::CanvasGroup>();
    rect = &Engine::UI::RectOf(Object());
}

void UIScreen::Show() {
    shown = true;
    Object().SetActive(true);
    if (group == nullptr) Awake();
    phase = Phase::Entering;
    elapsed = 0;
    ApplyLook(0);
    group->SetBlocksRaycasts(true);
    if (audioManager != nullptr) {
        if (musicEventEmitter != nullptr) audioManager->PlayEvent(musicEventEmitter, Audio::AudioChannelType::Music);
        if (ambienceEventEmitter != nullptr)
            audioManager->PlayEvent(ambienceEventEmitter, Audio::AudioChannelType::Ambience);
    }
    if (OnScreenSelected.HasSubscribers()) OnScreenSelected.Raise();
}

void UIScreen::Hide() {
    shown = false;
    if (group == nullptr) Awake();
    // A leaving screen never takes a touch meant for the one entering.
    group->SetBlocksRaycasts(false);
    // An inactive object gets no Update, so a fade could not finish; the screen is then switched
    // off directly.
    if (Object().ActiveInHierarchy()) {
        phase = Phase::Leaving;
        elapsed = 0;
    } else {
        phase = Phase::Idle;
        Object().SetActive(false);
    }
    OnScreenClosed.Raise();
}

void UIScreen::Close() { Hide(); }

void UIScreen::FinishTransition() {
    if (phase == Phase::Leaving) Object().SetActive(false);
    phase = Phase::Idle;
    ApplyLook(shown ? 1.0f : 0.0f);
}

void UIScreen::Reveal() {
    Object().SetActive(true);
    if (group == nullptr) Awake();
    // The shown flag and the raycast setting stay untouched, so a hidden screen revealed this way
    // still reports IsShown false.
    phase = Phase::Idle;
    ApplyLook(1);
}

void UIScreen::Update() {
    if (phase == Phase::Idle) return;
    // Unscaled time keeps fades running while game time is slowed or paused.
    elapsed += Engine::Time::UnscaledDeltaTime();
    const float t = std::min(elapsed / TransitionSeconds, 1.0f);
    if (phase == Phase::Entering) {
        ApplyLook(t);
        if (t >= 1) phase = Phase::Idle;
    } else {
        ApplyLook(1 - t);
        if (t >= 1) {
            phase = Phase::Idle;
            Object().SetActive(false);
        }
    }
}

void UIScreen::ApplyLook(float visible) {
    if (group == nullptr || rect == nullptr) return;
    // Ease out: quick start, soft landing.
    const float eased = 1 - (1 - visible) * (1 - visible);
    // A quarter of the way in, visible is 0.25: alpha is 1 - 0.75 x 0.75 = 0.4375 and the offset
    // 0.5625 x 24 = 13.5.
    group->SetAlpha(eased);
    rect->SetPositionOffset({0, (1 - eased) * SlideDistance});
}

}  // namespace UI
