/*
 * Keeps one gate bound to a row of slot buttons and a detail card. SetGoH moves the binding: it
 * drops the handlers on the old gate's slots, fills the buttons, subscribes to the new slots and
 * picks a default slot. Taps and that default both go through SetSlotSelected, which moves the
 * highlight and opens the card. Update then corrects the card from the gate's current state, while
 * the slot events refresh the notification.
 */
#include "ui/gate/GoHAssignDemonPanel.h"

#include "data/pipeline/GameDataManager.h"
#include "gameplay/gates/GoH.h"
#include "gameplay/gates/GoHSlot.h"
#include "progression/notifications/NotificationsManager.h"
#include "ui/gate/ButtonAssignDemon.h"
#include "ui/gate/UIGoHSlotCard.h"

namespace UI::Gate {

using Gameplay::Detail::GoHState;

void GoHAssignDemonPanel::InjectDependencies(Engine::InjectionContext& context) {
    context.Call(this, &GoHAssignDemonPanel::Inject);
}

void GoHAssignDemonPanel::Inject(InGameData::GameDataManager* data, Gameplay::NotificationsManager* notifications) {
    dataManager = data;
    notificationsManager = notifications;
}

// The button list has to be filled before Awake runs, since a button added later would not be
// heard. OnDestroy walks the same list to undo this.
void GoHAssignDemonPanel::Awake() {
    for (ButtonAssignDemon* button : assignDemonButtons)
        if (button != nullptr) button->OnSlotSelected.Add(this, &GoHAssignDemonPanel::SetSlotSelected);
}

void GoHAssignDemonPanel::OnDestroy() {
    for (ButtonAssignDemon* button : assignDemonButtons)
        if (button != nullptr) button->OnSlotSelected.Remove(this, &GoHAssignDemonPanel::SetSlotSelected);
    Unsubscribe();
}

// Goes over all slots of the bound gate, including those beyond the button list, to which SetGoH
// does not subscribe. It reads goh, so it has to run before goh is replaced.
void GoHAssignDemonPanel::Unsubscribe() {
    if (goh == nullptr) return;
    for (auto* slot : goh->SlotList()) {
        slot->OnDemonSummoned.Remove(this, &GoHAssignDemonPanel::OnDemonSummoned);
        slot->OnDemonUnsummoned.Remove(this, &GoHAssignDemonPanel::OnDemonUnsummoned);
    }
}

void GoHAssignDemonPanel::SetGoH(Gameplay::Detail::GoH* target) {
    // The previous gate's slots are let go, so a gate left behind never reaches this panel.
    Unsubscribe();
    goh = target;
    InGameData::DemonCardData* cards =
        dataManager != nullptr && dataManager->FinishedLoading() ? &dataManager->DemonCardsData() : nullptr;
    const size_t slots = goh != nullptr ? goh->SlotList().size() : 0;
    for (size_t i = 0; i < assignDemonButtons.size(); ++i) {
        ButtonAssignDemon* button = assignDemonButtons[i];
        if (button == nullptr) continue;
        // With five buttons and a gate of three slots, buttons 0 to 2 are shown and bound, while 3
        // and 4 are hidden and skipped before the slot list is indexed.
        button->Object().SetActive(i < slots);
        if (i >= slots) continue;
        button->Initialize(goh, static_cast<int>(i), cards);
        button->SetInteractable(goh->State() == GoHState::open);
        auto* slot = goh->SlotList()[i];
        slot->OnDemonSummoned.Add(this, &GoHAssignDemonPanel::OnDemonSummoned);
        slot->OnDemonUnsummoned.Add(this, &GoHAssignDemonPanel::OnDemonUnsummoned);
    }
    SetDefaultSlotSelected();
}

// The loop clears as well as sets, so at most one button stays selected. On a gate that is not
// open the highlight still moves, but the card is left as it is.
void GoHAssignDemonPanel::SetSlotSelected(int slotIndex) {
    for (size_t i = 0; i < assignDemonButtons.size(); ++i)
        if (assignDemonButtons[i] != nullptr) assignDemonButtons[i]->SetSelected(static_cast<int>(i) == slotIndex);
    if (goh != nullptr && goh->State() == GoHState::open && slotDisplayCard != nullptr) {
        slotDisplayCard->InitializeCard(goh, slotIndex);
        slotDisplayCard->Show();
    }
}

void GoHAssignDemonPanel::SetDefaultSlotSelected() {
    if (goh != nullptr) {
        const auto& slots = goh->SlotList();
        for (size_t i = 0; i < slots.size() && i < assignDemonButtons.size(); ++i) {
            if (slots[i]->CurrentDemon() != nullptr) {
                SetSlotSelected(static_cast<int>(i));
                return;
            }
        }
    }
    for (ButtonAssignDemon* button : assignDemonButtons)
        if (button != nullptr) button->SetSelected(false);
    if (slotDisplayCard != nullptr) slotDisplayCard->Hide();
}

// A button hidden by SetGoH does not count, whatever its selected flag says.
bool GoHAssignDemonPanel::AnySelected() const {
    for (const ButtonAssignDemon* button : assignDemonButtons)
        if (button != nullptr && button->Object().ActiveSelf() && button->Selected()) return true;
    return false;
}

void GoHAssignDemonPanel::Update() {
    if (goh == nullptr || slotDisplayCard == nullptr) return;
    if (goh->State() != GoHState::open) {
        if (slotDisplayCard->IsShown()) slotDisplayCard->Hide();
        return;
    }
    // This is also how the card comes back after OnDemonUnsummoned hides it: a later update
    // selects the first slot that still holds a demon.
    if (!slotDisplayCard->IsShown()) {
        // Only when some slot has a demon: an empty gate would search every frame for nothing.
        for (const auto* slot : goh->SlotList())
            if (slot->CurrentDemon() != nullptr) {
                SetDefaultSlotSelected();
                return;
            }
    }
}

void GoHAssignDemonPanel::OnDemonSummoned(Gameplay::Detail::GoHSlot&, Gameplay::Detail::Demon&) {
    if (notificationsManager != nullptr) notificationsManager->DemonsReadyToClaim();
}

void GoHAssignDemonPanel::OnDemonUnsummoned(Gameplay::Detail::GoHSlot& slot, Gameplay::Detail::Demon&) {
    if (slotDisplayCard != nullptr && slotDisplayCard->TargetSlot() == &slot) slotDisplayCard->Hide();
    if (notificationsManager != nullptr) notificationsManager->DemonsReadyToClaim();
}

}  // namespace UI::Gate
