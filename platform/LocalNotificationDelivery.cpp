/*
 * Polls the notification service from Update and empties what is due into the log. Real time paces
 * the checks, while the injected clock decides what is due. DeliverNow ignores that pacing and
 * leaves it unchanged.
 */
#include "platform/LocalNotificationDelivery.h"

#include <utility>

#include "engine/core/ILogger.h"
#include "engine/core/Time.h"
#include "platform/ILocalNotifications.h"

namespace Platform {

LocalNotificationDelivery::LocalNotificationDelivery(MemoryLocalNotifications& notifications, Engine::ILogger& logger,
                                                     std::function<Utility::DateTime()> now)
    : notifications(notifications), logger(logger), now(std::move(now)) {}

int LocalNotificationDelivery::DeliverNow() {
    const auto due = notifications.DeliverDue(now());
    for (const LocalNotification& notification : due) {
        logger.Log("Notification: {}: {}", notification.Title, notification.Text);
        // The loop walks copies, so erasing the entry here is harmless to it.
        notifications.Cancel(notification.Id);
    }
    return static_cast<int>(due.size());
}

void LocalNotificationDelivery::Update() {
    const double realtime = Engine::Time::RealtimeSinceStartup();
    if (realtime < nextCheck) return;
    nextCheck = realtime + CheckIntervalSeconds;
    DeliverNow();
}

}  // namespace Platform
