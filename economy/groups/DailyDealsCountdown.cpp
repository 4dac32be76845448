/*
 * Shows the time left to a midnight fixed at the start, as a localization key with at most one
 * argument. Every update works the text out again from the game clock. The component and the
 * static helper both go through CountdownText, so they follow the same rule.
 */
#include "economy/groups/DailyDealsCountdown.h"

#include "accounts/localization/LocalizationReference.h"
#include "accounts/localization/LocalizationText.h"
#include "gameplay/clock/GameTurnManager.h"

namespace Economy {

DailyDealsCountdown::Text DailyDealsCountdown::CountdownText(Utility::DateTime midnight, Utility::DateTime now) {
    const Utility::TimeSpan span = midnight - now;
    const int h = span.Hours();
    const int m = span.Minutes();
    // Seconds are ignored: at 23:59:30 both parts are 0 and the deals-now key already shows.
    if (h <= 0 && m <= 0) return {DealsNowKey, {}};
    std::string text = h > 0 ? std::to_string(h) + "h" : std::string();
    if (m > 0) text += " " + std::to_string(m) + "m";
    return {NewDealsInKey, {std::move(text)}};
}

std::string DailyDealsCountdown::LocalizedCountdownText(Utility::DateTime midnight, Utility::DateTime now) {
    const Text text = CountdownText(midnight, now);
    if (text.args.empty()) return Localization::LocalizationReference::GetString(text.key);
    // The span only points into text.args, which lives until this call has returned.
    return Localization::LocalizationReference::GetString(text.key, std::span<const std::string>(text.args));
}

void DailyDealsCountdown::Start() {
    // Taken once: computed anew in Update, the target would jump a day ahead at midnight and the
    // countdown would start over.
    midnight = NextMidnight(Gameplay::GameTurnManager::CurrentDate());
    countDownTextLoc = GetComponent<Localization::LocalizationText>();
}

void DailyDealsCountdown::Update() {
    if (countDownTextLoc == nullptr) return;
    const Text text = CountdownText(midnight, Gameplay::GameTurnManager::CurrentDate());
    if (text.args.empty()) {
        countDownTextLoc->SetKeyAndUpdate(text.key);
    } else {
        countDownTextLoc->SetKeyAndUpdate(text.key, std::span<const std::string>(text.args));
    }
}

}  // namespace Economy
