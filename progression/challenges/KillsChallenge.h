// KillsChallenge: counts the people killed by attacks in every gate, optionally only those of
// one demon or one clan. Attacks without kills, and attacks without a demon when the challenge
// names a demon or a clan, do not count. The target gate is not used.
//
// Plain object owned by the challenge manager; main thread. Listens to the event hub from
// construction until StopListening (or destruction); the hub must outlive it.
#pragma once

#include "gameplay/events/GameplayEventManager.h"
#include "progression/challenges/ChallengeBase.h"

namespace Gameplay {

class KillsChallenge final : public ChallengeBase {
public:
    KillsChallenge(const InGameData::ChallengeMetaData& meta, int rarity, int count, ::Utility::DateTime startDate,
                   ChallengeTargets targets, GameplayEventManager& gameplayEvent);
    ~KillsChallenge() override;

    ChallengeType Type() const override { return ChallengeType::kills; }
    void StopListening() override;

private:
    void HandleDemonAttacked(const OnDemonAttackInfo& info);

    GameplayEventManager* gameplayEvent;
};

}  // namespace Gameplay
