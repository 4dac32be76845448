// NotificationChannel: a phone notification channel — how the phone presents the notifications
// sent on it. Every game notification goes out on the manager's default channel.
//
// Plain record; any thread.
#pragma once

#include <string>
#include <vector>

namespace Gameplay {

enum class NotificationImportance { None = 0, Min = 1, Low = 2, Default = 3, High = 4 };
enum class LockScreenVisibility { Secret = -1, Private = 0, Public = 1 };

struct NotificationChannel {
    std::string Id;
    std::string Title;
    std::string Description;
    NotificationImportance Importance = NotificationImportance::Default;
    bool CanBypassDnd = false;
    LockScreenVisibility Visibility = LockScreenVisibility::Public;
    bool EnableVibration = false;
    std::vector<long> VibrationPattern;

    bool operator==(const NotificationChannel&) const = default;
};

}  // namespace Gameplay
