/*
 * Works out when gates, demons, mana and the new day need a reminder and passes each one to the
 * phone service. The start-up routine schedules what is already known, while summons and unsummons
 * on the hub keep the closing-gate reminders current afterwards. Both Notify overloads end in
 * Schedule, which forms the text id, cancels a scheduled reminder of that id, localizes the texts
 * and sends. Inject has to run before Start, which uses the service to clear old reminders. The
 * watched gates are raw pointers, so each one is dropped when its gate announces its destruction.
 */
#include "progression/notifications/NotificationsManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "accounts/localization/LocalizationReference.h"
#include "accounts/localization/LocalizationText.h"
#include "data/messages/IUIMessageManager.h"
#include "data/pipeline/GameDataManager.h"
#include "economy/wallet/PlayerWallet.h"
#include "engine/core/InjectionContext.h"
#include "gameplay/clock/GameTurnManager.h"
#include "gameplay/events/GameplayEventManager.h"
#include "gameplay/gates/GoH.h"
#include "gameplay/gates/GoHSlot.h"
#include "platform/ILocalNotifications.h"
#include "progression/notifications/AndroidNotification.h"

namespace Gameplay {
namespace {

using ::Utility::DateTime;
using ::Utility::TimeSpan;

// One clock serves both for turning a date into an offset and for turning the offset back into a
// date; mixing clocks would shift the reminders.
DateTime Now() {
    return GameTurnManager::CurrentDate();
}

}  // namespace

NotificationsManager::~NotificationsManager() {
    Unsubscribe();
}

void NotificationsManager::Inject(InGameData::GameDataManager* dataManager,
                                  InGameData::IUIMessageManager* messageManager, Economy::PlayerWallet* playerWallet,
                                  GameplayEventManager* eventManager, Platform::ILocalNotifications* notifications) {
    // Runs while the old hub pointer is still in place, so a repeated injection leaves no handler
    // on the former hub.
    Unsubscribe();
    this->dataManager = dataManager;
    this->messageManager = messageManager;
    this->playerWallet = playerWallet;
    this->eventManager = eventManager;
    this->notifications = notifications;
    if (eventManager != nullptr) {
        // Both events share one handler because it looks at the gate's rewards afresh each time,
        // whichever way the slot changed.
        eventManager->OnDemonSummoned.Add(this, &NotificationsManager::CheckClosingGoH);
        eventManager->OnDemonUnsummoned.Add(this, &NotificationsManager::CheckClosingGoH);
    }
}

void NotificationsManager::InjectDependencies(Engine::InjectionContext& context) {
    context.Call(this, &NotificationsManager::Inject);
}

void NotificationsManager::Start() {
    if (notifications != nullptr) notifications->CancelAll();
    // Has to precede the routine, since Schedule gives every notification a copy of this channel.
    CreateAndroidChannel(DefaultChannelId, "Channel", NotificationImportance::Low, "Generic notifications");
    StartRoutine(ScheduleWhenCaughtUp());
}

void NotificationsManager::OnDestroy() {
    // Needs the hub pointer, so it comes before the clearing below. The destructor's later call
    // then finds a null hub and an empty gate list and does nothing.
    Unsubscribe();
    // The scene's objects may be freed before this component is.
    eventManager = nullptr;
    // Also keeps the start-up wait from coming true and makes DemonsReadyToClaim return early.
    dataManager = nullptr;
}

void NotificationsManager::Unsubscribe() {
    if (eventManager != nullptr) {
        eventManager->OnDemonSummoned.Remove(this, &NotificationsManager::CheckClosingGoH);
        eventManager->OnDemonUnsummoned.Remove(this, &NotificationsManager::CheckClosingGoH);
    }
    // Touches only gates that have not announced their destruction, as HandleDestroyingGoH takes
    // the others out of the list.
    for (Detail::GoH* goh : watchedGates) goh->OnDestroyingGoH.Remove(this, &NotificationsManager::HandleDestroyingGoH);
    watchedGates.clear();
}

Engine::Routine NotificationsManager::ScheduleWhenCaughtUp() {
    co_await Engine::WaitUntil{[this] {
        return dataManager != nullptr && dataManager->FinishedLoading() &&
               GameTurnManager::GameClockState == GameClockStates::running;
    }};
    ScheduleGates();
    ScheduleDaily();
    DemonsReadyToClaim();
    // Set last, so a true value means that all three start-up steps have run.
    startUpScheduled = true;
}

void NotificationsManager::ScheduleGates() {
    for (Detail::GoH* goh : dataManager->GatesOfHell()) {
        if (goh == nullptr) continue;
        CheckOpeningGoH(*goh);
        // Subscribes each gate once, even if the list names it twice or this method runs again.
        if (std::ranges::find(watchedGates, goh) == watchedGates.end()) {
            goh->OnDestroyingGoH.Add(this, &NotificationsManager::HandleDestroyingGoH);
            watchedGates.push_back(goh);
        }
    }
}

void NotificationsManager::CheckOpeningGoH(Detail::GoH& goh) {
    if (GameTurnManager::DateHasExpire(goh.TimeOpen())) return;
    // Gate 7 gets the text id "openingGoh7", while its texts come from the shared keys
    // "openingGohTitle" and "openingGohDescription". The gate's name is passed as a localization
    // key.
    Notify(OpeningGoH, goh.TimeOpen(), std::to_string(goh.Id()), goh.MetaData().Name());
}

void NotificationsManager::CheckClosingGoH(Detail::GoH& goh, Detail::GoHSlot& /*slot*/, Detail::Demon& /*demon*/) {
    if (GameTurnManager::DateHasExpire(goh.TimeClose())) return;
    // Rewards to collect put the reminder in place or replace it; without them a reminder left
    // from an earlier summons is cancelled.
    if (goh.HasRewardsToCollect())
        Notify(ClosingGoH, goh.TimeClose(), std::to_string(goh.Id()), goh.MetaData().Name());
    else
        RemoveScheduledNotification(ClosingGoH + std::to_string(goh.Id()));
}

void NotificationsManager::HandleDestroyingGoH(Detail::GoH& goh) {
    RemoveScheduledNotification(ClosingGoH + std::to_string(goh.Id()));
    goh.OnDestroyingGoH.Remove(this, &NotificationsManager::HandleDestroyingGoH);
    // Forgets the gate while it still exists, otherwise Unsubscribe would later follow a dangling
    // pointer.
    std::erase(watchedGates, &goh);
}

void NotificationsManager::ScheduleDaily() {
    // Aims at the next midnight of the game clock: at 18:30 the offset is 5 hours 30 minutes. With
    // no extra id there is a single daily reminder, replaced on each call.
    Notify(Daily, Now().Date().AddDays(1), "", "");
}

// Takes the latest moment over all occupied slots, where a slot's moment is the demon's ready time
// or the gate's closing, whichever is earlier. At 12:00, a demon with 29.2 minutes left gives
// 12:30, and one with 90 minutes left in a gate closing at 13:00 gives 13:00, so the reminder is
// set for 13:00.
void NotificationsManager::DemonsReadyToClaim() {
    if (dataManager == nullptr) return;
    const DateTime now = Now();
    // A starting date far in the past: with no demon found it stays behind the present and the
    // last check schedules nothing.
    DateTime latest(2010, 1, 1);
    for (Detail::GoH* goh : dataManager->GatesOfHell()) {
        if (goh == nullptr) continue;
        for (Detail::GoHSlot* slot : goh->SlotList()) {
            if (slot->CurrentDemon() == nullptr) continue;
            // Rounds up to whole minutes so that the reminder does not come before the demon is
            // ready.
            DateTime ready = now.AddMinutes(std::ceil(static_cast<double>(slot->GetDemonMinutesLeft())));
            if (!(goh->TimeClose() > ready)) ready = goh->TimeClose();
            latest = std::max(latest, ready);
        }
    }
    if (latest > now) Notify(DemonsReady, latest, "", "");
}

void NotificationsManager::ScheduleManaFull() {
    if (playerWallet == nullptr) return;
    ScheduleManaFull(playerWallet->Mana(), playerWallet->ManaCap(), playerWallet->ManaSecondsBetween());
}

void NotificationsManager::ScheduleManaFull(int mana, int manaCap, int manaSecondsBetween) {
    // Keeps the offset below from being zero or negative.
    if (mana >= manaCap) return;
    // Counts a full interval for each missing mana: 40 of 50 at 180 seconds gives 1800 seconds.
    // The whole wait goes into the seconds argument, and the time span carries it over into
    // minutes and hours.
    Notify(ManaFull, 0, 0, manaSecondsBetween * (manaCap - mana), "", "");
}

void NotificationsManager::Notify(const std::string& baseId, DateTime eventDate, const std::string& extraId,
                                  const std::string& parameter) {
    const TimeSpan offset = eventDate - Now();
    // Days are folded into the hours: an offset of 1 day, 2 hours and 15 minutes is passed as 26
    // hours, 15 minutes and 0 seconds. Fractions of a second are dropped.
    Schedule(baseId, extraId, parameter, static_cast<int>(offset.TotalHours()), offset.Minutes(), offset.Seconds());
}

void NotificationsManager::Notify(const std::string& baseId, int hours, int minutes, int seconds,
                                  const std::string& extraId, const std::string& parameter) {
    Schedule(baseId, extraId, parameter, hours, minutes, seconds);
}

void NotificationsManager::Schedule(const std::string& baseId, const std::string& extraId, const std::string& parameter,
                                    int hours, int minutes, int seconds) {
    if (notifications == nullptr) return;
    const std::string customId = baseId + extraId;
    // Cancels only a scheduled reminder. If one of this id is showing in the tray, it stays, and
    // Send leaves it alone too.
    RemoveScheduledNotification(customId);
    AndroidNotification notification(*notifications, defaultChannel);
    notification.customId = customId;
    notification.title = Localize(baseId + TitleSuffix, parameter);
    notification.body = Localize(baseId + DescriptionSuffix, parameter);
    notification.hours = hours;
    notification.minutes = minutes;
    notification.seconds = seconds;
    const DateTime at = Now() + TimeSpan(0, hours, minutes, seconds);
    // Cuts the date down to a whole second: 12:00:05.7 becomes 12:00:05.
    notification.dateScheduled = DateTime(at.Ticks() - at.Ticks() % TimeSpan::TicksPerSecond);
    notification.Send();
}

std::string NotificationsManager::Localize(const std::string& key, const std::string& parameter) const {
    const auto* text = GetComponent<Localization::LocalizationText>();
    if (parameter.empty())
        return text != nullptr ? text->GetStringFromKey(key) : Localization::LocalizationReference::GetString(key);
    // The parameter is a key itself, so it is translated first and its text is then inserted into
    // the message. Both lookups use the same source.
    const std::string parameterText =
        text != nullptr ? text->GetStringFromKey(parameter) : Localization::LocalizationReference::GetString(parameter);
    const Localization::TextArgs args{parameterText};
    return text != nullptr ? text->GetStringFromKey(key, args)
                           : Localization::LocalizationReference::GetString(key, args);
}

void NotificationsManager::RemoveScheduledNotification(const std::string& customId) {
    if (notifications == nullptr) return;
    // Only a scheduled one: what the tray shows stays until the player dismisses it.
    const int id = AndroidNotification::IdFor(customId);
    // The status check protects a reminder already on display, which an unconditional cancel could
    // remove.
    if (notifications->Status(id) == Platform::NotificationStatus::Scheduled) notifications->Cancel(id);
}

void NotificationsManager::CreateAndroidChannel(const std::string& id, const std::string& name,
                                                NotificationImportance importance, const std::string& description) {
    // Starts from a blank channel so that no setting of the previous one carries over.
    // Notifications built earlier keep their own copy.
    defaultChannel = NotificationChannel{};
    defaultChannel.Id = id;
    defaultChannel.Title = name;
    defaultChannel.Description = description;
    defaultChannel.Importance = importance;
    defaultChannel.EnableVibration = true;
}

}  // namespace Gameplay
