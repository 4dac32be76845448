/*
 * Carries one tech slot from setup to purchase. An initialize call stores the card, gate and tech
 * as plain pointers, SetState decides the look and whether the button can be pressed, OnSubmit
 * previews and asks for confirmation, and Buy runs the purchase. The callbacks given to the
 * confirmation panel capture this button, so it has to outlive the open question.
 */
#include "ui/demons/TechButton.h"

#include "accounts/localization/Numbers.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/demons/DemonCard.h"
#include "gameplay/gates/GoH.h"
#include "gameplay/techs/TechCard.h"
#include "gameplay/techs/TechPreviewInfo.h"
#include "ui/demons/DemonScreenActions.h"
#include "ui/demons/TechConfirmation.h"
#include "ui/demons/UITechResources.h"

namespace UI {

void TechButton::InitializeTechButton(Gameplay::DemonCard* techTreeOwner, Gameplay::Detail::GoH* gate,
                                      Gameplay::TechCard* techCard, TechConfirmation* confirmation, bool canPreview) {
    demonCard = techTreeOwner;
    targetGoH = gate;
    tech = techCard;
    confirmationButton = confirmation;
    previewable = canPreview;
    SetTypeIcon();
}

// Leaves demonCard and previewable as they were. On a button that never had a demon they are null
// and false, so no preview is raised and Buy ends at its guard.
void TechButton::InitializeGoHTechButton(Gameplay::Detail::GoH* gate, Gameplay::TechCard* techCard,
                                         TechConfirmation* confirmation) {
    targetGoH = gate;
    tech = techCard;
    confirmationButton = confirmation;
    SetTypeIcon();
}

void TechButton::SetTypeIcon() {
    if (techTypeImage != nullptr && tech != nullptr) techTypeImage->SetSprite(UITechResources::Default().IconFor(tech->TargetType()));
    if (priceText != nullptr && tech != nullptr) priceText->SetText(Localization::Numbers::DisplayAsShortNumber(tech->TechCost()));
}

void TechButton::SetState(TechSlotState state) {
    const bool changed = state != currentState;
    currentState = state;
    // A used tech stays pressable so its details can be read; the confirmation panel offers no
    // purchase for it.
    SetInteractable(state == TechSlotState::available || state == TechSlotState::used);
    // The tech panel calls this every frame, so an unchanged state stops here. The sprite test
    // lets the first call through: currentState starts as unavailable, and a first
    // SetState(unavailable) would otherwise draw nothing.
    if (!changed && techStateImage != nullptr && techStateImage->HasSprite()) return;
    showsUsed = state == TechSlotState::used;
    if (techStateImage != nullptr)
        techStateImage->SetSprite(state == TechSlotState::used        ? usedSprite
                                  : state == TechSlotState::available ? availableSprite
                                                                      : unavailableSprite);
    if (usedParticles != nullptr) usedParticles->SetActive(state == TechSlotState::used);
    const bool closed = state == TechSlotState::unavailable;
    if (doorsAnimator != nullptr) doorsAnimator->SetBool("closed", closed);
    if (doors != nullptr) doors->SetActive(closed);
}

void TechButton::OnSubmit() {
    if (tech == nullptr) return;
    if (priceTag != nullptr) priceTag->SetActive(currentState != TechSlotState::used);
    if (previewable && !showsUsed && OnTechPreview.HasSubscribers() && targetGoH != nullptr) {
        const Utility::TechPreviewInfo preview(*tech, demonCard != nullptr ? demonCard->TargetDemon : nullptr, *targetGoH);
        OnTechPreview.Raise(preview);
    }
    if (confirmationButton == nullptr) return;
    confirmationButton->AskForConfirmation(
        *tech, currentState, [this] { Buy(); }, [this] { OnPreviewCancel.Raise(); });
}

void TechButton::Buy() {
    // Without a gate the panel only shows the tree: nothing is paid.
    DemonScreenActions* actions = DemonScreenActions::Find(*this);
    if (targetGoH == nullptr || demonCard == nullptr || actions == nullptr) {
        OnPreviewCancel.Raise();
        return;
    }
    // Kept in a local because an initialize call could point tech at another card before the
    // completion handler runs; the event then still names the tech that was paid for.
    Gameplay::TechCard* bought = tech;
    const bool started = actions->Run(
        this,
        [demonId = demonCard->DemonId(), techId = bought->TechId()](Actions::PlayerActions& player, Actions::ActionDone done) {
            player.BuyTech(demonId, techId, std::move(done));
        },
        [this, bought, actions](const std::optional<Actions::ActionRefusal>& refusal) {
            actions->Finished(refusal);
            if (!refusal) OnTechSubmitted.Raise(bought);
            OnPreviewCancel.Raise();
        });
    // When Run reports that nothing was started, the preview is ended here instead of in the
    // completion handler.
    if (!started) OnPreviewCancel.Raise();
}

}  // namespace UI
