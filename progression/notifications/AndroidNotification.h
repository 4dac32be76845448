// AndroidNotification: a Notification as the phone's local-notification service knows it — by
// a number derived from its text id with a stable hash, on a channel.
//
// Plain object; main thread. The service must outlive it.
#pragma once

#include <string_view>

#include "platform/ILocalNotifications.h"
#include "progression/notifications/Notification.h"
#include "progression/notifications/NotificationChannel.h"

namespace Gameplay {

class AndroidNotification final : public Notification {
public:
    AndroidNotification(Platform::ILocalNotifications& service, NotificationChannel channel);

    // The number the phone service knows a text id by (32-bit FNV-1a, the same on every run and
    // every device).
    static int IdFor(std::string_view customId);

    // Builds the service's record; a notification of this number that is scheduled is updated,
    // one that is showing is left alone, otherwise the record is sent under this number.
    void Send() override;

    int id = 0;
    NotificationChannel channel;
    Platform::LocalNotification notification;

private:
    Platform::ILocalNotifications* service;
};

}  // namespace Gameplay
