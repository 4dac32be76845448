// DailyChest: the state of the once-a-day chest — when it was last opened (game clock) and how
// many demons were summoned since, up to the five it asks for.
//
// Lives with the player objects for the whole game (its owner, DailyChestManager, builds it from
// each load's DailyChestData and hands it to every snapshot); main thread.
#pragma once

#include <string>

#include "data/backend/IBackendClient.h"
#include "data/records/DailyChestData.h"
#include "engine/core/DateTime.h"

namespace Economy {

class EconomyManager;

class DailyChest {
public:
    static constexpr int SummonsToOpen = 5;
    static constexpr const char* GroupName = "DailyChest";
    static constexpr const char* CurrencyId = "DR";
    static constexpr const char* NoStoreMessage = "The store is not loaded yet";
    static constexpr const char* NoChestMessage = "The store shows no daily chest at this level";

    DailyChest() = default;
    // Precondition: the record's date is readable (the data records refuse a save that is not).
    explicit DailyChest(const InGameData::DailyChestData& chestData);

    void AddToSummonCount();
    void ResetSummonsCount() { demonsSummoned = 0; }
    void SetLastTimeOpened(Utility::DateTime date) { lastTimeOpened = date; }

    Utility::DateTime LastTimeOpened() const { return lastTimeOpened; }
    int DemonsSummoned() const { return demonsSummoned; }

    // A coin is held and `now` is on another calendar day than the last opening (earlier days
    // count too: a clock set back must not lock the chest for good).
    bool IsWaitCompleted(int dailyRewardCoin, Utility::DateTime now) const;
    bool AreSummonsCompleted() const { return demonsSummoned >= SummonsToOpen; }
    bool CanBeOpened(int dailyRewardCoin, Utility::DateTime now) const {
        return IsWaitCompleted(dailyRewardCoin, now) && AreSummonsCompleted();
    }
    // "3/5".
    std::string ProgressText() const { return std::to_string(demonsSummoned) + "/" + std::to_string(SummonsToOpen); }
    float Progress() const { return static_cast<float>(demonsSummoned) / SummonsToOpen; }

    // Buys the first visible entry of the store group "DailyChest" with the daily coin. Without a
    // loaded store or a visible entry, `onError` gets a report at once.
    void ClaimReward(EconomyManager& economyManager,
                     InGameData::SuccessCallback<InGameData::PurchaseItemResult> onSuccess,
                     InGameData::ErrorCallback onError) const;

    InGameData::DailyChestData ToData() const;

private:
    Utility::DateTime lastTimeOpened = Utility::DateTime(2000, 10, 10, 20, 20);
    int demonsSummoned = 0;
};

}  // namespace Economy
