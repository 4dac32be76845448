// ILocalNotifications: notifications the device shows at a set time while the game is closed
// (mana full, gate opening), on named channels, with an explicit badge number.
//
// Main thread only. Sending an id that is already scheduled replaces it (that is an update).
// MemoryLocalNotifications is the fake; FileLocalNotifications the desktop service.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"

namespace Platform {

struct LocalNotification {
    int Id = 0;
    std::string Channel;
    std::string Title;
    std::string Text;
    Utility::DateTime FireTime;  // UTC
    int Number = 0;              // badge number shown with it

    bool operator==(const LocalNotification&) const = default;
};

enum class NotificationStatus { Unknown, Scheduled };

class ILocalNotifications {
public:
    virtual ~ILocalNotifications() = default;
    virtual void Send(const LocalNotification& notification) = 0;
    virtual void Cancel(int id) = 0;
    virtual void CancelAll() = 0;
    virtual NotificationStatus Status(int id) const = 0;
    // Ascending by id.
    virtual std::vector<LocalNotification> Scheduled() const = 0;
};

class MemoryLocalNotifications : public ILocalNotifications {
public:
    void Send(const LocalNotification& notification) override {
        byId[notification.Id] = notification;
        Changed();
    }
    void Cancel(int id) override {
        if (byId.erase(id)) Changed();
    }
    void CancelAll() override {
        byId.clear();
        Changed();
    }
    NotificationStatus Status(int id) const override {
        return byId.count(id) ? NotificationStatus::Scheduled : NotificationStatus::Unknown;
    }
    std::vector<LocalNotification> Scheduled() const override {
        std::vector<LocalNotification> all;
        for (const auto& [id, notification] : byId) all.push_back(notification);
        return all;
    }

protected:
    virtual void Changed() {}
    std::map<int, LocalNotification> byId;
};

}  // namespace Platform
