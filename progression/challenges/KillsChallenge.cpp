/*
 * Adds the kills of each reported attack to the challenge's count when the attack passes the demon
 * and clan filters, from construction until StopListening clears the hub pointer.
 */
#include "progression/challenges/KillsChallenge.h"

#include "gameplay/demons/Demon.h"

namespace Gameplay {

KillsChallenge::KillsChallenge(const InGameData::ChallengeMetaData& meta, int rarity, int count,
                               ::Utility::DateTime startDate, ChallengeTargets targets,
                               GameplayEventManager& gameplayEvent)
    : ChallengeBase(meta, rarity, count, startDate, targets), gameplayEvent(&gameplayEvent) {
    gameplayEvent.OnDemonAttacked.Add(this, &KillsChallenge::HandleDemonAttacked);
}

KillsChallenge::~KillsChallenge() {
    StopListening();
}

void KillsChallenge::StopListening() {
    // A null hub means listening has already stopped, so the destructor can call this again
    // without touching the hub.
    if (gameplayEvent == nullptr) return;
    gameplayEvent->OnDemonAttacked.Remove(this, &KillsChallenge::HandleDemonAttacked);
    gameplayEvent = nullptr;
}

void KillsChallenge::HandleDemonAttacked(const OnDemonAttackInfo& info) {
    if (info.kills <= 0) return;
    if (info.demon == nullptr) {
        // Without a demon no filter can be checked, so the attack counts only for an unfiltered
        // challenge.
        if (HasTargetDemon() || HasTargetClan()) return;
    } else {
        if (HasTargetDemon() && info.demon->DemonId() != TargetDemon()->DemonId()) return;
        if (HasTargetClan() && info.demon->DemonClan() != TargetClan()) return;
    }
    // Adds by kills, not by attacks: one attack with 3 kills adds 3.
    AddToCount(info.kills);
}

}  // namespace Gameplay
