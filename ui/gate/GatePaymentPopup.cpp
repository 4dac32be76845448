/*
 * Holds at most one open question: Ask stores the callback and shows the panel, and Confirm or
 * Cancel empties the store and hides it, whether a button or other code calls them.
 */
#include "ui/gate/GatePaymentPopup.h"

#include <string>

#include "accounts/localization/LocalizationText.h"
#include "accounts/localization/Numbers.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "ui/screens/UtilityButton.h"

namespace UI::Gate {

void GatePaymentPopup::Awake() {
    if (confirmButton != nullptr) confirmButton->OnSubmitted.Add([this] { Confirm(); });
    if (cancelButton != nullptr) cancelButton->OnSubmitted.Add([this] { Cancel(); });
}

void GatePaymentPopup::Ask(int64_t price, int64_t gold, std::function<void()> onConfirmed) {
    rubies = price;
    pending = std::move(onConfirmed);
    Object().SetActive(true);
    if (prompt != nullptr) {
        const std::string args[] = {Localization::Numbers::DisplayWithSimpleSpaces(static_cast<double>(price))};
        prompt->SetKeyAndUpdate(PromptKey, args);
    }
    if (goldText != nullptr)
        goldText->SetText("+" + Localization::Numbers::DisplayWithSimpleSpaces(static_cast<double>(gold)));
}

void GatePaymentPopup::Confirm() {
    if (!pending) return;
    // The callback leaves the member and the panel closes before it runs, so a callback that calls
    // Ask again keeps its new question on screen. A moved-from std::function has an unspecified
    // state, hence the explicit null.
    std::function<void()> answer = std::move(pending);
    pending = nullptr;
    Object().SetActive(false);
    answer();
}

void GatePaymentPopup::Cancel() {
    pending = nullptr;
    Object().SetActive(false);
}

bool GatePaymentPopup::IsOpen() const {
    return Object().ActiveSelf();
}

}  // namespace UI::Gate
