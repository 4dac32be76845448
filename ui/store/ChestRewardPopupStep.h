// ChestRewardPopupStep: a chest opened item by item. The chest drops in ("intro") and sways
// ("idle"); a tap on it starts the opening: each item it held comes out in turn, last first,
// shown by the inner demon or resource step, and each tap on that step's button brings the next
// one (the chest jolts, "open" the first time, "open_tap" after). Items of other kinds are passed
// over. When none is left the chest goes and the step finishes. A hint ("Tap to open!") shows
// when the chest has waited HintSeconds for its first tap.
//
// Main thread; the widget pointers are set by BuildChestStep. The animator holds the states
// "intro", "idle", "open", "open_tap" and "open_idle".
#pragma once

#include <vector>

#include "engine/ui/Tween.h"
#include "ui/store/RewardPopupStep.h"

namespace Engine::UI {
class Animator;
class CanvasGroup;
}  // namespace Engine::UI

namespace UI::Detail {

class ChestRewardPopupStep final : public RewardPopupStep {
public:
    static constexpr float HintSeconds = 5;
    static constexpr const char* OpenedChestSprite = "chest_open";

    StoreRewardIcon* chestRewardIcon = nullptr;
    Engine::UI::Animator* animatorController = nullptr;
    RewardPopupStep* demonRewardStep = nullptr;
    RewardPopupStep* resourceRewardStep = nullptr;
    Engine::GameObject* taptapText = nullptr;
    Audio::AudioEventEmitter* openSound = nullptr;
    // The chest's look, not drawn while an item it gave lies over it (the animator runs on).
    Engine::UI::CanvasGroup* chestLook = nullptr;

    using RewardPopupStep::SetPopupReward;
    // The chest first, then what it granted.
    void SetPopupReward(const Economy::StoreItemObject& chest,
                        const std::vector<Economy::StoreItemObject>& rewardList) override;
    void ShowPopup() override;
    void HidePopup() override;
    void OnActionButtonSubmited() override;

    // What is still in the chest, the next to come out last.
    const std::vector<Economy::StoreItemObject>& RewardSequence() const { return rewardSequence; }

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void NextItem();
    void InnerStepFinished(RewardPopupStep& step);
    void StopHint();
    void SetChestDrawn(bool drawn);

    std::vector<Economy::StoreItemObject> rewardSequence;
    Engine::UI::TweenHandle taptapRoutine;
    bool innerListening = false;
    bool opening = false;
};

}  // namespace UI::Detail
