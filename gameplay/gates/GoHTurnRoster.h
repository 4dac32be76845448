// GoHTurnRoster: hands the clock's three turn phases to the gates of one load through one
// subscription per phase, gate after gate in build order.
//
// Every gate takes part in every phase of every turn, and a catch-up replays thousands of turns
// in one frame: a subscription per gate and phase costs more than an idle gate's own work. The
// registry builds all its gates in one go and nothing else subscribes meanwhile, so one handler
// placed where the first gate would have subscribed calls them in the very order their own
// subscriptions would. A gate built on its own (the tutorial's) subscribes by itself instead.
//
// Most gates of a world are dormant most of the time (see GoH::HandleTurnMain), so the roster
// keeps the list of those that are not and walks only that. Dormancy holds between two dates of
// a gate, so the list stays right until the clock reaches the nearest such date (or steps back
// before the time it was made for) or a gate goes dormant, wakes, joins or leaves; each of those
// rebuilds it, also in the middle of a phase, which then goes on after the gate it was at.
//
// Owned by whoever builds the gates; main thread. It must outlive its gates; a gate leaves it
// when destroyed (even in the middle of a phase), and the roster unsubscribes when destroyed.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/DateTime.h"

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
    // A gate went dormant or woke up.
    void MarkChanged() { changed = true; }

private:
    void HandleTurnStart();
    void HandleTurnMain();
    void HandleTurnEnd();
    template <void (GoH::*Phase)()>
    void RunPhase();
    void RefreshAwake(::Utility::DateTime now);

    std::vector<GoH*> gates;  // null once a gate has left
    // Indices in `gates`, ascending, of the gates not dormant at any time in [awakeFrom, awakeUntil).
    std::vector<size_t> awake;
    ::Utility::DateTime awakeFrom = ::Utility::DateTime::MaxValue();
    ::Utility::DateTime awakeUntil = ::Utility::DateTime::MinValue();
    bool changed = true;
    bool subscribed = false;
};

}  // namespace Gameplay::Detail
