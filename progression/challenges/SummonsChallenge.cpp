/*
 * Counts each summons that passes every filter the challenge sets, from construction until
 * StopListening clears the hub pointer.
 */
#include "progression/challenges/SummonsChallenge.h"

#include "gameplay/demons/Demon.h"
#include "gameplay/gates/GoH.h"

namespace Gameplay {

SummonsChallenge::SummonsChallenge(const InGameData::ChallengeMetaData& meta, int rarity, int count,
                                   ::Utility::DateTime startDate, ChallengeTargets targets,
                                   GameplayEventManager& gameplayEvent)
    : ChallengeBase(meta, rarity, count, startDate, targets), gameplayEvent(&gameplayEvent) {
    gameplayEvent.OnDemonSummoned.Add(this, &SummonsChallenge::HandleDemonSummoned);
}

SummonsChallenge::~SummonsChallenge() {
    StopListening();
}

void SummonsChallenge::StopListening() {
    // The pointer doubles as the subscribed flag: a second call, such as the destructor's after an
    // explicit stop, returns here.
    if (gameplayEvent == nullptr) return;
    gameplayEvent->OnDemonSummoned.Remove(this, &SummonsChallenge::HandleDemonSummoned);
    gameplayEvent = nullptr;
}

void SummonsChallenge::HandleDemonSummoned(Detail::GoH& goh, Detail::GoHSlot& /*slot*/, Detail::Demon& demon) {
    // The filters combine: with both a demon and a gate set, that demon summoned into another gate
    // adds nothing.
    if (HasTargetDemon() && demon.DemonId() != TargetDemon()->DemonId()) return;
    if (HasTargetClan() && demon.DemonClan() != TargetClan()) return;
    // Gates are matched by id, not by address.
    if (TargetGoH() != nullptr && goh.Id() != TargetGoH()->Id()) return;
    AddToCount(1);
}

}  // namespace Gameplay
