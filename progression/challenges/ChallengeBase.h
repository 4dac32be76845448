// ChallengeBase: one active challenge — a count of kills or summons towards a quantity set by the
// drawn rarity, with an experience reward and a reward item. KillsChallenge and SummonsChallenge
// count from the gameplay events; the challenge manager owns them.
//
// Plain object; main thread. Built only by the manager, which checks that the definition's
// rarity arrays cover the rarity first (ChallengeBase::FitsRarity). The target card and gate
// come from the current load and stay valid for as long as its registries.
#pragma once

#include <string>
#include <vector>

#include "data/records/ChallengeManagerData.h"
#include "data/records/ChallengePool.h"
#include "engine/core/DateTime.h"
#include "engine/core/Event.h"
#include "gameplay/demons/DemonCard.h"
#include "gameplay/demons/DemonEnums.h"
#include "progression/challenges/ChallengeType.h"

namespace Gameplay::Detail {
class GoH;
}

namespace Gameplay {

// The runtime objects a definition names: the card of its demonId and the gate of its gohId.
struct ChallengeTargets {
    DemonCard* demon = nullptr;
    Detail::GoH* goh = nullptr;
};

class ChallengeBase {
public:
    virtual ~ChallengeBase() = default;
    ChallengeBase(const ChallengeBase&) = delete;
    ChallengeBase& operator=(const ChallengeBase&) = delete;

    // The definition has a quantity, an experience reward and a reward item for `rarity`.
    static bool FitsRarity(const InGameData::ChallengeMetaData& meta, int rarity);

    virtual ChallengeType Type() const = 0;
    // No more counting; the manager calls it when it drops the challenge.
    virtual void StopListening() = 0;

    const std::string& Title() const { return title; }
    const std::string& Description() const { return description; }
    int MetaChallengeId() const { return metaChallengeId; }
    ::Utility::DateTime StartDate() const { return startDate; }
    int Rarity() const { return rarity; }
    int XPReward() const { return xpReward; }
    const std::string& RewardItemId() const { return rewardItemId; }
    int Count() const { return count; }
    DemonCard* TargetDemon() const { return targetDemon; }
    Detail::GoH* TargetGoH() const { return targetGoH; }
    DemonClans TargetClan() const { return targetClan; }
    int Quantity() const { return quantity; }
    // Minutes from StartDate; -1: none.
    int TimeLimit() const { return timeLimit; }

    // Count / Quantity, at most 1 (a quantity of 0 or less is complete from the start).
    virtual float Progress() const;
    bool IsComplete() const { return count >= quantity; }
    // For a challenge with a time limit: whole minutes from `now` to the end of the limit, plus
    // one (the card shows it, never below 0).
    int MinutesLeft(::Utility::DateTime now) const;
    // Has a time limit that ran out before completion: the card removes it then.
    bool HasExpired(::Utility::DateTime now) const;
    // The saved form: meta id, rarity, count, start date.
    InGameData::ChallengeData ToData() const;

    // The count changed.
    ::Utility::Event<ChallengeBase&> OnChallengeUpdated;

protected:
    ChallengeBase(const InGameData::ChallengeMetaData& meta, int rarity, int count, ::Utility::DateTime startDate,
                  ChallengeTargets targets);
    void AddToCount(int amount);
    bool HasTargetDemon() const { return targetDemon != nullptr; }
    bool HasTargetClan() const { return targetClan != DemonClans::None; }

private:
    std::string title;
    std::string description;
    int metaChallengeId;
    ::Utility::DateTime startDate;
    int rarity;
    int xpReward;
    std::string rewardItemId;
    int count;
    DemonCard* targetDemon;
    Detail::GoH* targetGoH;
    DemonClans targetClan;
    int quantity;
    int timeLimit;
};

}  // namespace Gameplay
