// LocalNotificationDelivery: shows the desktop's local notifications while the game runs — once
// a second of real time, every scheduled notification that has fallen due is written to the log
// as "Notification: <title>: <text>" and then dismissed. The desktop keeps no tray: a shown
// notification is gone, so the game can schedule its id again (a phone's tray keeps it until the
// player clears it, which is what MemoryLocalNotifications' Delivered state stands for).
//
// A component; main thread only. The service and the logger outlive it. `now` is the clock the
// notifications were scheduled on (UTC): the wall clock on a device, the game clock in a
// headless run on virtual time.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/DateTime.h"

namespace Engine {
class ILogger;
}

namespace Platform {

class MemoryLocalNotifications;

class LocalNotificationDelivery final : public Engine::Component {
public:
    static constexpr double CheckIntervalSeconds = 1.0;

    LocalNotificationDelivery(MemoryLocalNotifications& notifications, Engine::ILogger& logger,
                              std::function<Utility::DateTime()> now);

    // Delivers what is due at once; returns how many were delivered.
    int DeliverNow();

    void Update() override;

private:
    MemoryLocalNotifications& notifications;
    Engine::ILogger& logger;
    std::function<Utility::DateTime()> now;
    double nextCheck = 0;
};

}  // namespace Platform
