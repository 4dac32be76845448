// GoHTurnRoster: hands the clock's three turn phases to the gates of one load through one
// subscription per phase, gate after gate in build order.
//
// Every gate takes part in every phase of every turn, and a catch-up replays thousands of turns
// in one frame: a subscription per gate and phase costs more than an idle gate's own work. The
// registry builds all its gates in one go and nothing else subscribes meanwhile, so one handler
// placed where the first gate would have subscribed calls them in the very order their own
// subscriptions would. A gate built on its own (the tutorial's) subscribes by itself instead.
//
// Owned by whoever builds the gates; main thread. It must outlive its gates; a gate leaves it
// when destroyed (even in the middle of a phase), and the roster unsubscribes when destroyed.
#pragma once

#include <vector>

namespace Gameplay::Detail {

class GoH;

class GoHTurnRoster {
public:
    GoHTurnRoster() = default;
    ~GoHTurnRoster();
    GoHTurnRoster(const GoHTurnRoster&) = delete;
    GoHTurnRoster& operator=(const GoHTurnRoster&) = delete;

    // Called by the gate at the end of its construction; the first one subscribes the roster.
    void Add(GoH& gate);
    void Remove(const GoH& gate);
    size_t GateCount() const;

private:
    void HandleTurnStart();
    void HandleTurnMain();
    void HandleTurnEnd();

    std::vector<GoH*> gates;  // null once a gate has left
    bool subscribed = false;
};

}  // namespace Gameplay::Detail
