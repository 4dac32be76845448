// Notification: one reminder the phone shows while the game is away — its text id, localized
// title and text, and when it fires (an offset from now in hours, minutes and seconds, and the
// resulting date). AndroidNotification hands it to the phone's notification service.
//
// Plain object; main thread. Built and sent by NotificationsManager.
#pragma once

#include <string>

#include "engine/core/DateTime.h"

namespace Gameplay {

class Notification {
public:
    virtual ~Notification() = default;

    // Schedules it; failures of the phone service are ignored.
    virtual void Send() = 0;

    // Base id followed by the extra id; scheduling the same id again replaces the earlier one.
    std::string customId;
    std::string title;
    std::string body;
    // When the phone shows it, in UTC (the phone service converts to the device's local time).
    ::Utility::DateTime dateScheduled;
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
};

}  // namespace Gameplay
