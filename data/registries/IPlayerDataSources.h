// The records a snapshot takes from components that live above the registries: the challenge
// manager's state and the daily chest's state. Each implements its interface and hands itself
// to the snapshot; without one, the snapshot carries the record of the previous snapshot (or of
// the load) forward unchanged.
//
// Main thread.
#pragma once

#include "data/records/ChallengeManagerData.h"
#include "data/records/DailyChestData.h"

namespace InGameData {

class IChallengeDataSource {
public:
    virtual ~IChallengeDataSource() = default;
    virtual ChallengeManagerData ChallengeManagerToData() const = 0;
};

class IDailyChestDataSource {
public:
    virtual ~IDailyChestDataSource() = default;
    virtual DailyChestData DailyChestToData() const = 0;
};

}  // namespace InGameData
