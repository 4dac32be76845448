// RewardPopupStep: one step of the reward popup — a granted item shown large with its name and
// quantity, over pulsing rays, and a button that ends the step (OnStepFinished). Showing a step
// makes it pop in and plays the celebration (a burst of embers, the reward sound).
//
//   RewardPopupStep       a resource (gold, rubies): its bag and amount;
//   DemonRewardPopupStep  a demon card or pack: the demon, its rarity, the cards won.
// ChestRewardPopupStep (its own file) opens a chest item by item with these two inside it.
//
// Main thread; the widget pointers are set by BuildRewardStep. The rays pulse in Update while
// the step is shown (no allocation per frame).
#pragma once

#include <vector>

#include "economy/store/StoreItemObject.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/InjectionContext.h"

namespace Audio {
class AudioEventEmitter;
class IAudioManager;
}  // namespace Audio
namespace Engine::UI {
class Image;
class ParticleSystem;
class RectTransform;
}  // namespace Engine::UI
namespace UI {
class UtilityButton;
}

namespace UI::Detail {

class StoreRewardIcon;

class RewardPopupStep : public Engine::Component {
public:
    static constexpr float RaysPulsePerSecond = 0.6f;
    static constexpr int CelebrationEmbers = 48;

    Utility::Event<RewardPopupStep&> OnStepFinished;
    StoreRewardIcon* rewardIcon = nullptr;
    UtilityButton* popupActionButton = nullptr;
    Engine::UI::Image* rays = nullptr;
    Engine::UI::ParticleSystem* celebration = nullptr;
    Audio::AudioEventEmitter* rewardSound = nullptr;

    void Inject(Audio::IAudioManager* manager) { audioManager = manager; }
    void InjectDependencies(Engine::InjectionContext& context) override;

    virtual void SetPopupReward(const Economy::StoreItemObject& storeItemObject);
    virtual void SetPopupReward(const Economy::StoreItemObject& storeItemObject,
                                const std::vector<Economy::StoreItemObject>& bundledItems);
    virtual void ShowPopup();
    virtual void HidePopup();
    virtual void OnActionButtonSubmited();

    bool IsShown() const;

protected:
    void Awake() override;
    void Update() override;
    // The pop-in and the burst of embers.
    void Celebrate();
    void PlaySound(Audio::AudioEventEmitter* emitter);

    Audio::IAudioManager* audioManager = nullptr;

private:
    bool listening = false;
    float raysPhase = 0;
};

// Its own class so the popup and the chest step can tell the two steps apart; the look differs
// only by the icon's rarity parts.
class DemonRewardPopupStep final : public RewardPopupStep {};

}  // namespace UI::Detail
