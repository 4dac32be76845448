/*
 * Runs a single reward card: it fills the icon, pops it in with embers and a sound, pulses the
 * rays while shown, and reports the button press. The owner sets the reward, then shows the step,
 * and on OnStepFinished decides what comes next; the step does not hide itself.
 */
#include "ui/store/RewardPopupStep.h"

#include <cstdint>

#include "audio/AudioEventEmitter.h"
#include "audio/IAudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Tween.h"
#include "ui/screens/UtilityButton.h"
#include "ui/store/StoreRewardIcon.h"

namespace UI::Detail {

void RewardPopupStep::InjectDependencies(Engine::InjectionContext& context) {
    context.Call(this, &RewardPopupStep::Inject);
}

void RewardPopupStep::Awake() {
    if (listening) return;
    listening = true;
    if (popupActionButton != nullptr) popupActionButton->OnSubmitted.Add([this] { OnActionButtonSubmited(); });
}

// The icon is switched off while it is filled and on again afterwards, so it becomes active with
// the new item already in place.
void RewardPopupStep::SetPopupReward(const Economy::StoreItemObject& storeItemObject) {
    if (rewardIcon == nullptr) return;
    rewardIcon->Object().SetActive(false);
    rewardIcon->SetUpRewardIcon(storeItemObject);
    rewardIcon->Object().SetActive(true);
}

// The base step has no use for the bundle; the parameter lets a step that presents several items
// share the call.
void RewardPopupStep::SetPopupReward(const Economy::StoreItemObject& storeItemObject,
                                     const std::vector<Economy::StoreItemObject>&) {
    if (rewardIcon != nullptr) rewardIcon->SetUpRewardIcon(storeItemObject);
}

void RewardPopupStep::ShowPopup() {
    Object().SetActive(true);
    Celebrate();
}

void RewardPopupStep::HidePopup() {
    Object().SetActive(false);
}

void RewardPopupStep::OnActionButtonSubmited() {
    OnStepFinished.Raise(*this);
}

bool RewardPopupStep::IsShown() const {
    return Object().ActiveInHierarchy();
}

void RewardPopupStep::Update() {
    // The rays breathe rather than turn: a large turned image is made anew every frame.
    if (rays == nullptr) return;
    raysPhase += Engine::Time::DeltaTime() * RaysPulsePerSecond;
    if (raysPhase > 1) raysPhase -= 1;
    Engine::UI::Color color = rays->GetColor();
    // A triangle wave: phase 0 gives alpha 150, 0.25 gives 202, 0.5 gives the full 255, then it
    // falls back. At 0.6 cycles a second one pulse takes about 1.7 seconds.
    const float wave = raysPhase < 0.5f ? raysPhase * 2 : (1 - raysPhase) * 2;
    color.a = static_cast<std::uint8_t>(150 + 105 * wave);
    rays->SetColor(color);
}

void RewardPopupStep::Celebrate() {
    if (rewardIcon != nullptr) {
        auto& rect = Engine::UI::RectOf(rewardIcon->Object());
        // Starting from 0.4 each time makes a reused step pop again; OutBack overshoots full size
        // slightly before settling.
        rect.SetScale(0.4f);
        Engine::UI::Tweens::Scale(rect, {1, 1}, 0.35f).SetEase(Engine::UI::Ease::OutBack);
    }
    if (celebration != nullptr) celebration->Emit(CelebrationEmbers);
    PlaySound(rewardSound);
}

void RewardPopupStep::PlaySound(Audio::AudioEventEmitter* emitter) {
    if (audioManager != nullptr && emitter != nullptr) audioManager->PlayEvent(emitter, Audio::AudioChannelType::SFX);
}

}  // namespace UI::Detail
