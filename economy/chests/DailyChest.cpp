/*
 * Keeps two facts about the chest, the date of its last opening and a capped summon count,
 * converts them from and to the saved record, and sends the purchase that opens it. A claim
 * changes neither fact: the caller records the opening once the purchase has succeeded.
 */
#include "economy/chests/DailyChest.h"

#include "data/records/DateSerializer.h"
#include "economy/store/EconomyManager.h"

namespace Economy {

DailyChest::DailyChest(const InGameData::DailyChestData& chestData)
    : lastTimeOpened(InGameData::DateSerializer::DateFromString(chestData.lastTimeOpened)
                         .value_or(InGameData::DateSerializer::DefaultDateTime())),
      demonsSummoned(chestData.demonsSummoned) {}

void DailyChest::AddToSummonCount() {
    // At a count of 5 a further summon changes nothing, so the text stays "5/5" and Progress stays
    // at 1.
    if (demonsSummoned < SummonsToOpen) ++demonsSummoned;
}

bool DailyChest::IsWaitCompleted(int dailyRewardCoin, Utility::DateTime now) const {
    // Calendar days are compared, not 24 hours: after an opening at 23:59 the wait is over at
    // 00:00.
    return dailyRewardCoin > 0 && now.Date() != lastTimeOpened.Date();
}

void DailyChest::ClaimReward(EconomyManager& economyManager,
                             InGameData::SuccessCallback<InGameData::PurchaseItemResult> onSuccess,
                             InGameData::ErrorCallback onError) const {
    // Captures by reference, so it may run only within this call and before onError is moved into
    // the purchase.
    const auto fail = [&](std::string message) {
        if (!onError) return;
        InGameData::BackendError error;
        error.ErrorMessage = std::move(message);
        onError(error);
    };
    UmbrakStore* store = economyManager.Store();
    if (store == nullptr) return fail(NoStoreMessage);
    const std::vector<StoreCatalogItem>& chests = store->GetItemsInGroup(GroupName);
    if (chests.empty()) return fail(NoChestMessage);
    // The chest manager shows the one popup of a refusal.
    economyManager.PurchaseItem(chests.front().ItemId(), CurrencyId, std::move(onSuccess), std::move(onError),
                                EconomyManager::PurchaseErrors::Silent);
}

InGameData::DailyChestData DailyChest::ToData() const {
    return {InGameData::DateSerializer::DateToString(lastTimeOpened), demonsSummoned};
}

}  // namespace Economy
