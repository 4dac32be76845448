// SummonsChallenge: counts demons summoned into gate slots, optionally only one demon, one clan
// or one gate.
//
// Plain object owned by the challenge manager; main thread. Listens to the event hub from
// construction until StopListening (or destruction); the hub must outlive it.
#pragma once

#include "gameplay/events/GameplayEventManager.h"
#include "progression/challenges/ChallengeBase.h"

namespace Gameplay {

class SummonsChallenge final : public ChallengeBase {
public:
    SummonsChallenge(const InGameData::ChallengeMetaData& meta, int rarity, int count, ::Utility::DateTime startDate,
                     ChallengeTargets targets, GameplayEventManager& gameplayEvent);
    ~SummonsChallenge() override;

    ChallengeType Type() const override { return ChallengeType::summons; }
    void StopListening() override;

private:
    void HandleDemonSummoned(Detail::GoH& goh, Detail::GoHSlot& slot, Detail::Demon& demon);

    GameplayEventManager* gameplayEvent;
};

}  // namespace Gameplay
