// IManaFullScheduler: the wallet's view of the notifications manager — re-schedule the phone's
// "mana is full" reminder after the wallet's mana changed (it reads the wallet's mana itself).
//
// Main thread. NotificationsManager implements it and is registered under it in the scene
// container; when none is registered the wallet skips the call.
#pragma once

namespace Economy {

class IManaFullScheduler {
public:
    virtual ~IManaFullScheduler() = default;
    virtual void ScheduleManaFull() = 0;
};

}  // namespace Economy
