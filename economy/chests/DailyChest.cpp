#include "economy/chests/DailyChest.h"

#include "data/records/DateSerializer.h"

namespace Economy {

DailyChest::DailyChest(const InGameData::DailyChestData& chestData)
    : lastTimeOpened(InGameData::DateSerializer::DateFromString(chestData.lastTimeOpened)
                         .value_or(InGameData::DateSerializer::DefaultDateTime())),
      demonsSummoned(chestData.demonsSummoned) {}

void DailyChest::AddToSummonCount() {
    if (demonsSummoned < SummonsToOpen) ++demonsSummoned;
}

bool DailyChest::IsWaitCompleted(int dailyRewardCoin, Utility::DateTime now) const {
    return dailyRewardCoin > 0 && now.Date() != lastTimeOpened.Date();
}

InGameData::DailyChestData DailyChest::ToData() const {
    return {InGameData::DateSerializer::DateToString(lastTimeOpened), demonsSummoned};
}

}  // namespace Economy
