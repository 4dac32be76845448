// ILocalNotifications: notifications the device shows at a set time while the game is closed
// (mana full, gate opening), on named channels, with an explicit badge number.
//
// Main thread only. Sending an id that is already scheduled or delivered replaces it (that is an
// update). A notification whose time has come is delivered: it sits in the tray (Status
// Delivered) until it is cancelled or sent again. MemoryLocalNotifications is the fake;
// FileLocalNotifications the desktop service.
#pragma once

#include <map>
#include <set>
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

enum class NotificationStatus { Unknown, Scheduled, Delivered };

class ILocalNotifications {
public:
    virtual ~ILocalNotifications() = default;
    virtual void Send(const LocalNotification& notification) = 0;
    virtual void Cancel(int id) = 0;
    virtual void CancelAll() = 0;
    virtual NotificationStatus Status(int id) const = 0;
    // Not yet delivered, ascending by id.
    virtual std::vector<LocalNotification> Scheduled() const = 0;
};

class MemoryLocalNotifications : public ILocalNotifications {
public:
    void Send(const LocalNotification& notification) override {
        byId[notification.Id] = notification;
        delivered.erase(notification.Id);
        Changed();
    }
    void Cancel(int id) override {
        delivered.erase(id);
        if (byId.erase(id)) Changed();
    }
    void CancelAll() override {
        byId.clear();
        delivered.clear();
        Changed();
    }
    NotificationStatus Status(int id) const override {
        if (delivered.count(id)) return NotificationStatus::Delivered;
        return byId.count(id) ? NotificationStatus::Scheduled : NotificationStatus::Unknown;
    }
    std::vector<LocalNotification> Scheduled() const override {
        std::vector<LocalNotification> all;
        for (const auto& [id, notification] : byId)
            if (!delivered.count(id)) all.push_back(notification);
        return all;
    }
    // Delivers every scheduled notification due at `nowUtc`; returns them, ascending by id.
    std::vector<LocalNotification> DeliverDue(Utility::DateTime nowUtc) {
        std::vector<LocalNotification> due;
        for (const auto& [id, notification] : byId) {
            if (delivered.count(id) || notification.FireTime > nowUtc) continue;
            delivered.insert(id);
            due.push_back(notification);
        }
        if (!due.empty()) Changed();
        return due;
    }

protected:
    virtual void Changed() {}
    std::map<int, LocalNotification> byId;
    std::set<int> delivered;
};

}  // namespace Platform
