/*
 * Turns a text id into a stable number and sends the reminder's record to the phone service under
 * it, so the same text id reaches the same entry after a restart.
 */
#include "progression/notifications/AndroidNotification.h"

#include <cstdint>
#include <exception>
#include <utility>

#include "engine/core/EngineLog.h"

namespace Gameplay {

AndroidNotification::AndroidNotification(Platform::ILocalNotifications& service, NotificationChannel channel)
    : channel(std::move(channel)), service(&service) {}

int AndroidNotification::IdFor(std::string_view customId) {
    uint32_t hash = 2166136261u;
    for (const char c : customId) {
        // The cast keeps bytes above 127 from being sign-extended, which would change the number
        // on platforms where char is signed.
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    // Hashes from 2^31 upwards come out negative, so ids may be below zero.
    return static_cast<int>(static_cast<int32_t>(hash));
}

void AndroidNotification::Send() {
    id = IdFor(customId);
    notification = Platform::LocalNotification{};
    notification.Id = id;
    notification.Channel = channel.Id;
    notification.Title = title;
    notification.Text = body;
    notification.FireTime = dateScheduled;
    // Covers the status query as well as the send: a standard exception from either becomes a
    // warning and the caller carries on.
    try {
        // One the player sees in the tray stays as it is; sending a scheduled number again is
        // the update.
        if (service->Status(id) == Platform::NotificationStatus::Delivered) return;
        service->Send(notification);
    } catch (const std::exception& error) {
        Engine::EngineLog::Warning(std::string("Notification not sent: ") + error.what());
    }
}

}  // namespace Gameplay
