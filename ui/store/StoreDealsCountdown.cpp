/*
 * Keeps the countdown line current with few writes. Begin fixes the midnight, then Update hands
 * the game clock's date to Refresh, which skips the write while both the minute and the widget's
 * text match the last one.
 */
#include "ui/store/StoreDealsCountdown.h"

#include <span>

#include "accounts/localization/LocalizationText.h"
#include "economy/groups/DailyDealsCountdown.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "gameplay/clock/GameTurnManager.h"

namespace UI::Detail {

void StoreDealsCountdown::Start() {
    Begin(Gameplay::GameTurnManager::CurrentDate());
}

void StoreDealsCountdown::Begin(Utility::DateTime now) {
    midnight = Economy::DailyDealsCountdown::NextMidnight(now);
    shownMinute = INT64_MIN;
    Refresh(now);
}

void StoreDealsCountdown::OnEnable() {
    shownMinute = INT64_MIN;
    // Enabling can come before Start, when there is no midnight to count to yet.
    if (midnight.Ticks() != 0) Refresh(Gameplay::GameTurnManager::CurrentDate());
}

void StoreDealsCountdown::Update() {
    Refresh(Gameplay::GameTurnManager::CurrentDate());
}

bool StoreDealsCountdown::Refresh(Utility::DateTime now) {
    if (text == nullptr) text = GetComponent<Localization::LocalizationText>();
    if (widget == nullptr) widget = GetComponent<Engine::UI::Text>();
    if (text == nullptr || widget == nullptr) return false;
    // The text shows whole minutes left (and nothing finer), so it changes once a minute; past
    // midnight it stays the same.
    const int64_t left = midnight.Ticks() - now.Ticks();
    // Whole minutes, rounded down: 90 seconds left gives 1, 30 seconds gives 0, and midnight or
    // later gives -1, so passing midnight still counts as a change.
    const int64_t minute = left <= 0 ? -1 : left / Utility::TimeSpan::TicksPerMinute;
    if (minute == shownMinute && widget->GetText() == written) return false;
    shownMinute = minute;
    const auto shown = Economy::DailyDealsCountdown::CountdownText(midnight, now);
    if (shown.args.empty())
        text->SetKeyAndUpdate(shown.key);
    else
        text->SetKeyAndUpdate(shown.key, std::span<const std::string>(shown.args));
    // Read back from the widget, since the key alone would not match the displayed text.
    written = widget->GetText();
    return true;
}

}  // namespace UI::Detail
