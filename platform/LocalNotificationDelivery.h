// LocalNotificationDelivery: shows the desktop's local notifications while the game runs — once
// a second of real time, every scheduled notification that has fallen due is delivered (it moves
// to the tray, Status Delivered) and written to the log as "Notification: <title>: <text>".
// A desktop without a notification daemon (headless runs, CI) gets the log line only.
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
