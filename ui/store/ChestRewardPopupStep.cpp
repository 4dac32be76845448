/*
 * Hands out a chest's items one at a time. SetPopupReward fills the queue, ShowPopup presents the
 * closed chest, and the first tap calls NextItem, which passes an item to an inner step. That
 * step's finish event leads back to NextItem until the queue is empty and this step raises its own
 * OnStepFinished. SetPopupReward has to come before ShowPopup, which does not reset the opening
 * flag.
 */
#include "ui/store/ChestRewardPopupStep.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "ui/screens/UtilityButton.h"
#include "ui/store/StoreRewardIcon.h"

namespace UI::Detail {

void ChestRewardPopupStep::Awake() {
    RewardPopupStep::Awake();
    // Subscribing twice would make one inner finish take two items from the queue.
    if (innerListening) return;
    innerListening = true;
    for (RewardPopupStep* inner : {demonRewardStep, resourceRewardStep})
        if (inner != nullptr) inner->OnStepFinished.Add(this, &ChestRewardPopupStep::InnerStepFinished);
}

// The hint timer's callback uses this object, so the timer must not outlive the step's active
// time.
void ChestRewardPopupStep::OnDisable() {
    StopHint();
}

void ChestRewardPopupStep::SetPopupReward(const Economy::StoreItemObject& chest,
                                          const std::vector<Economy::StoreItemObject>& rewardList) {
    if (chestRewardIcon != nullptr) chestRewardIcon->SetUpRewardIcon(chest);
    // Entry 0 of the list is the chest itself and is skipped: {chest, gold, card} queues gold and
    // card, and card comes out first.
    rewardSequence.clear();
    // Pushed in list order, so they come out last first.
    for (size_t i = 1; i < rewardList.size(); ++i) rewardSequence.push_back(rewardList[i]);
    opening = false;
    StopHint();
}

void ChestRewardPopupStep::ShowPopup() {
    for (RewardPopupStep* inner : {demonRewardStep, resourceRewardStep})
        if (inner != nullptr) inner->HidePopup();
    Object().SetActive(true);
    SetChestDrawn(true);
    if (popupActionButton != nullptr) popupActionButton->SetInteractable(true);
    if (taptapText != nullptr) taptapText->SetActive(false);
    if (animatorController != nullptr) {
        animatorController->Object().SetActive(true);
        animatorController->Play("intro");
    }
    Celebrate();
    // The handle is about to be overwritten, so a timer still running is killed while it can be
    // reached. The new tween changes nothing on screen; only its completion matters.
    StopHint();
    // The hint only once the player has looked at the chest for a while without tapping.
    taptapRoutine = Engine::UI::Tweens::Float(0, 1, HintSeconds, [](float) {}).OnComplete([this] {
        if (taptapText != nullptr && !opening) taptapText->SetActive(true);
    });
}

void ChestRewardPopupStep::HidePopup() {
    StopHint();
    RewardPopupStep::HidePopup();
}

void ChestRewardPopupStep::OnActionButtonSubmited() {
    // A chest with nothing queued finishes on the tap, without an opening animation.
    if (rewardSequence.empty()) {
        OnStepFinished.Raise(*this);
        return;
    }
    StopHint();
    if (taptapText != nullptr) taptapText->SetActive(false);
    // From here the inner steps' finishes drive the sequence. A further tap on the chest would
    // take an item while another is showing.
    if (popupActionButton != nullptr) popupActionButton->SetInteractable(false);
    NextItem();
}

void ChestRewardPopupStep::NextItem() {
    // Each pass removes one item, so the loop ends even if no item has a step to show it. The
    // return leaves it as soon as one is shown.
    while (!rewardSequence.empty()) {
        if (animatorController != nullptr) animatorController->Play(opening ? "open_tap" : "open");
        if (!opening && chestRewardIcon != nullptr && chestRewardIcon->rewardIconImage != nullptr)
            chestRewardIcon->rewardIconImage->SetSprite(OpenedChestSprite);
        if (!opening) PlaySound(openSound);
        opening = true;
        // A copy, because pop_back destroys the element it came from.
        const Economy::StoreItemObject item = rewardSequence.back();
        rewardSequence.pop_back();
        RewardPopupStep* inner = nullptr;
        switch (item.ItemClass) {
            case Economy::StoreItemClass::demonCard:
            case Economy::StoreItemClass::demonPack:
                inner = demonRewardStep;
                break;
            case Economy::StoreItemClass::resource:
                inner = resourceRewardStep;
                break;
            default:
                break;
        }
        if (inner == nullptr) continue;
        inner->SetPopupReward(item);
        inner->ShowPopup();
        // Only ShowPopup draws the chest again, so it stays hidden between items.
        SetChestDrawn(false);
        return;
    }
    if (animatorController != nullptr) animatorController->Object().SetActive(false);
    OnStepFinished.Raise(*this);
}

void ChestRewardPopupStep::InnerStepFinished(RewardPopupStep& step) {
    step.HidePopup();
    // A finish arriving while this step is not shown hides the inner step but takes no item.
    if (IsShown()) NextItem();
}

void ChestRewardPopupStep::SetChestDrawn(bool drawn) {
    if (chestLook != nullptr) chestLook->SetAlpha(drawn ? 1.0f : 0.0f);
    if (rays != nullptr) rays->Object().SetActive(drawn);
}

void ChestRewardPopupStep::StopHint() {
    if (taptapRoutine.IsActive()) taptapRoutine.Kill();
}

}  // namespace UI::Detail
