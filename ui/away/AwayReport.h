// AwayReport: what happened to the player's gates while the game was closed, summed from the
// catch-up's replayed turns: per gate the kills, its state before and after, corruption and
// heat now, whether a reward and ready demons wait; and the totals. Plain value; main thread
// (it points at the gates of the registries, which outlive it within one main scene).
#pragma once

#include <cstdint>
#include <vector>

#include "gameplay/gates/GoHEnums.h"

namespace Gameplay::Detail {
class GoH;
}

namespace UI {

struct AwayGateLine {
    Gameplay::Detail::GoH* gate = nullptr;
    int64_t kills = 0;
    Gameplay::Detail::GoHState before = Gameplay::Detail::GoHState::queued;
    Gameplay::Detail::GoHState after = Gameplay::Detail::GoHState::queued;
    bool annihilated = false;
    int corruption = 0;
    int heat = 0;
    bool rewardWaiting = false;
    int readyDemons = 0;

    bool Closed() const {
        return before != after &&
               (after == Gameplay::Detail::GoHState::closed || after == Gameplay::Detail::GoHState::destroyed);
    }
    // Worth a line in the summary: something happened to it or something waits there.
    bool Notable() const { return kills > 0 || annihilated || Closed() || rewardWaiting || readyDemons > 0; }
    // How much the gate needs the player: a reward to collect, then demons to collect, then an
    // open gate under attack; 0: nothing to do there.
    int Need() const;
};

struct AwayReport {
    double seconds = 0;
    int64_t kills = 0;
    int64_t souls = 0;
    int gatesClosed = 0;
    int gatesAnnihilated = 0;
    int rewardsWaiting = 0;
    int readyDemons = 0;
    // Every gate, in the list's order.
    std::vector<AwayGateLine> gates;

    // The gate that needs the player most (the first of the highest need), or null.
    Gameplay::Detail::GoH* MostUrgentGate() const;
};

}  // namespace UI
