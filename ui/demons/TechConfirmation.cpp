/*
 * Holds one pending question as a pair of callbacks. AskForConfirmation stores them and shows the
 * panel; Confirm and Cancel each take out their own callback, clear both and hide the panel before
 * calling it.
 */
#include "ui/demons/TechConfirmation.h"

#include "accounts/localization/LocalizationText.h"
#include "accounts/localization/Numbers.h"
#include "engine/ui/Text.h"
#include "gameplay/techs/TechCard.h"
#include "ui/screens/UtilityButton.h"

namespace UI {

void TechConfirmation::Start() {
    if (buyButton != nullptr) buyButton->OnSubmitted.Add(this, &TechConfirmation::Confirm);
    if (cancelButton != nullptr) cancelButton->OnSubmitted.Add(this, &TechConfirmation::Cancel);
}

void TechConfirmation::AskForConfirmation(const Gameplay::TechCard& tech, Gameplay::Detail::TechSlotState state,
                                          std::function<void()> onConfirmed, std::function<void()> onCancel) {
    // With no question pending this merely hides the panel, which is shown again at the end.
    Cancel();
    confirmed = std::move(onConfirmed);
    cancelled = std::move(onCancel);
    if (nameText != nullptr) nameText->SetKeyAndUpdate(tech.Name());
    if (descriptionText != nullptr) descriptionText->SetKeyAndUpdate(tech.Description());
    if (costText != nullptr) costText->SetText(Localization::Numbers::DisplayWithSimpleSpaces(tech.TechCost()));
    if (buyButton != nullptr) buyButton->Object().SetActive(state == Gameplay::Detail::TechSlotState::available);
    Object().SetActive(true);
}

void TechConfirmation::Confirm() {
    // Emptied before the call, so a callback that asks a new question does not have it wiped or
    // its panel closed afterwards.
    auto answer = std::move(confirmed);
    confirmed = nullptr;
    cancelled = nullptr;
    Close();
    if (answer) answer();
}

void TechConfirmation::Cancel() {
    auto answer = std::move(cancelled);
    confirmed = nullptr;
    cancelled = nullptr;
    Close();
    if (answer) answer();
}

void TechConfirmation::Close() { Object().SetActive(false); }

}  // namespace UI
