/*
 * Holds what the challenge kinds share: the values picked for one rarity, the running count, and
 * the progress and time tests derived from them. The constructor copies those values out of the
 * definition, so later reads do not need it.
 */
#include "progression/challenges/ChallengeBase.h"

#include <algorithm>

#include "data/records/DateSerializer.h"

namespace Gameplay {
namespace {

template <typename T>
bool Covers(const std::vector<T>& values, int index) {
    return index >= 0 && static_cast<size_t>(index) < values.size();
}

}  // namespace

bool ChallengeBase::FitsRarity(const InGameData::ChallengeMetaData& meta, int rarity) {
    return Covers(meta.quantity, rarity) && Covers(meta.expReward, rarity) && Covers(meta.rewardItemId, rarity);
}

// A rarity outside an array falls back to 0 or an empty id instead of reading past its end.
ChallengeBase::ChallengeBase(const InGameData::ChallengeMetaData& meta, int rarity, int count,
                             ::Utility::DateTime startDate, ChallengeTargets targets)
    : title(meta.title),
      description(meta.description),
      metaChallengeId(meta.challengeId),
      startDate(startDate),
      rarity(rarity),
      xpReward(Covers(meta.expReward, rarity) ? meta.expReward[static_cast<size_t>(rarity)] : 0),
      rewardItemId(Covers(meta.rewardItemId, rarity) ? meta.rewardItemId[static_cast<size_t>(rarity)] : std::string()),
      count(count),
      targetDemon(targets.demon),
      targetGoH(targets.goh),
      targetClan(static_cast<DemonClans>(meta.clanId)),
      quantity(Covers(meta.quantity, rarity) ? meta.quantity[static_cast<size_t>(rarity)] : 0),
      timeLimit(meta.timeLimit) {}

float ChallengeBase::Progress() const {
    if (quantity <= 0) return 1.0f;
    // The cast comes before the division: 3 of 4 gives 0.75, where integer division would give 0.
    return std::min(1.0f, static_cast<float>(count) / static_cast<float>(quantity));
}

int ChallengeBase::MinutesLeft(::Utility::DateTime now) const {
    // With a limit of 60 started at 10:00, this gives 31 at 10:30, 1 at 11:00, 0 at 11:01 and -1
    // at 11:02, the first of these that HasExpired accepts.
    return static_cast<int>((startDate.AddMinutes(timeLimit) - now).TotalMinutes()) + 1;
}

bool ChallengeBase::HasExpired(::Utility::DateTime now) const {
    return timeLimit != -1 && !IsComplete() && MinutesLeft(now) < 0;
}

// Title, quantity and rewards are left out, since the constructor takes them from the definition
// again.
InGameData::ChallengeData ChallengeBase::ToData() const {
    InGameData::ChallengeData data;
    data.ChallengeId = metaChallengeId;
    data.Rarity = rarity;
    data.Count = count;
    data.StartDate = InGameData::DateSerializer::DateToString(startDate);
    return data;
}

void ChallengeBase::AddToCount(int amount) {
    count += amount;
    OnChallengeUpdated.Raise(*this);
}

}  // namespace Gameplay
