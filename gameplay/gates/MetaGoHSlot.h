// MetaGoHSlot: the rules of one gate slot: the demon levels it accepts and the demons it bans.
//
// Part of a MetaGoH; immutable, main thread.
#pragma once

#include <vector>

#include "data/records/MetaGoHData.h"

namespace Gameplay::Detail {

class MetaGoHSlot {
public:
    explicit MetaGoHSlot(InGameData::MetaGoHSlotData data) : data(std::move(data)) {}

    int MinDemonLevel() const { return data.minDemonLevel; }
    int MaxDemonLevel() const { return data.maxDemonLevel; }
    std::vector<int> bannedDemonIds() const { return data.bannedDemonIds; }
    const std::vector<int>& BannedDemonIdsView() const { return data.bannedDemonIds; }

private:
    InGameData::MetaGoHSlotData data;
};

}  // namespace Gameplay::Detail
