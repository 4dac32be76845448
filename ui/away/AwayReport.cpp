/*
 * Ranks gates by what they ask of the player.
 */
#include "ui/away/AwayReport.h"

namespace UI {

int AwayGateLine::Need() const {
    if (rewardWaiting) return 3;
    if (readyDemons > 0) return 2;
    // Kills at a gate that is no longer open add no need.
    if (after == Gameplay::Detail::GoHState::open && kills > 0) return 1;
    return 0;
}

Gameplay::Detail::GoH* AwayReport::MostUrgentGate() const {
    const AwayGateLine* best = nullptr;
    // Strict comparisons keep the earlier gate on full ties.
    for (const AwayGateLine& line : gates)
        if (line.Need() > 0 && (best == nullptr || line.Need() > best->Need() ||
                                (line.Need() == best->Need() && line.kills > best->kills)))
            best = &line;
    return best != nullptr ? best->gate : nullptr;
}

}  // namespace UI
