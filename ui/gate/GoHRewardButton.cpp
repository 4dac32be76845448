/*
 * Shows the claim state of a gate's reward and sends the claim. UpdateState decides whether the
 * button is visible, and UpdateLabel picks one of three keys, from which interactability,
 * indicator and text all follow. OnSubmit hands the claim to the actions and refreshes the state
 * both at once and when the answer arrives.
 */
#include "ui/gate/GoHRewardButton.h"

#include <cstring>

#include "accounts/localization/LocalizationText.h"
#include "engine/core/GameObject.h"
#include "gameplay/gates/GoH.h"
#include "ui/gate/GateActions.h"
#include "ui/gate/GateLook.h"

namespace UI::Gate {

void GoHRewardButton::SetUpButton(Gameplay::Detail::GoH* goh) {
    targetGoH = goh;
    UpdateState();
}

void GoHRewardButton::OnEnable() {
    UIButtonBase::OnEnable();
    // Whether it shows is the card's to decide; enabled, it tells what the claim stands at.
    UpdateLabel();
}

void GoHRewardButton::UpdateState() {
    if (targetGoH == nullptr) {
        // Forgetting the key makes the next showing set the text again.
        shownKey = "";
        Object().SetActive(false);
        return;
    }
    if (!IsClosedState(targetGoH->State()) && targetGoH->CurrentPopulation() != 0) {
        shownKey = "";
        Object().SetActive(false);
        return;
    }
    Object().SetActive(true);
    UpdateLabel();
}

void GoHRewardButton::UpdateLabel() {
    if (targetGoH == nullptr) return;
    const char* key = ClaimKey;
    if (targetGoH->RewardClaimed()) {
        key = ClaimedKey;
    } else if (targetGoH->CurrentReward().empty()) {
        key = NoRewardKey;
    }
    SetInteractable(key != ClaimedKey);
    if (claimIndicator != nullptr) claimIndicator->SetActive(key == ClaimKey);
    if (std::strcmp(key, shownKey) != 0) {
        shownKey = key;
        if (displayText != nullptr) displayText->SetKeyAndUpdate(key);
    }
}

void GoHRewardButton::OnSubmit() {
    if (targetGoH == nullptr || actions == nullptr) return;
    if (targetGoH->RewardClaimed() || targetGoH->CurrentReward().empty()) return;
    // The answer may come after the button is gone; the Ref then yields null and the callback does
    // nothing.
    Engine::Ref<GoHRewardButton> self(this);
    actions->ClaimReward(*targetGoH, [self](const std::optional<Actions::ActionRefusal>&) {
        if (auto* me = self.Get()) me->UpdateState();
    });
    UpdateState();
}

}  // namespace UI::Gate
