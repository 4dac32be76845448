// UmbrakStore: the game's store object — the loaded backend store with its entries sorted into
// the visible store groups, the item look-ups the screens and reward flows use, the purchase of
// an entry, and the three backend currency functions the wallet changes balances through.
//
// One per store load, made by EconomyManager; main thread. The groups are decided when it is
// built (player level, the day's numbers, the device date) and never change while it lives.
// The backend client of `store` must outlive it. Currency calls answer like the client does:
// later, on the main thread.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/backend/IBackendClient.h"
#include "economy/groups/StoreGroups.h"
#include "economy/store/PlayFabStore.h"

namespace Gameplay {
class PlayerManager;
}
namespace Platform {
class IPlatformStore;
}

namespace Economy {

class UmbrakStore {
public:
    using CloudCallback = InGameData::SuccessCallback<InGameData::ExecuteCloudScriptResult>;

    // `playerManager` null: level 0. `iapManager` may be null (no real-money purchases).
    UmbrakStore(std::shared_ptr<PlayFabStore> store, Gameplay::PlayerManager* playerManager,
                Platform::IPlatformStore* iapManager);
    // The same with the group filters' inputs given (tests, tools).
    UmbrakStore(std::shared_ptr<PlayFabStore> store, int playerLevel, Utility::DateTime deviceNow,
                Utility::DateTime gameDate, Platform::IPlatformStore* iapManager = nullptr);

    // The store's entry; for an id the store lacks, an item with no store entry and the catalog
    // item of that id (none when the catalog lacks it too).
    StoreCatalogItem GetItem(const std::string& itemId) const;
    const Catalog& GetCatalog() const { return store->GetCatalog(); }
    const PlayFabStore& Store() const { return *store; }
    Platform::IPlatformStore* IAPManager() const { return iapManager; }

    void PurchaseItem(const std::string& itemId, const std::string& currency,
                      InGameData::SuccessCallback<InGameData::PurchaseItemResult> onSuccess,
                      InGameData::ErrorCallback onError) const;

    // Groups. An unknown group is created empty (and then listed by GetGroups).
    const std::vector<StoreCatalogItem>& GetItemsInGroup(const std::string& groupName);
    std::vector<std::string> GetGroups() const { return groups.GetGroups(); }
    // The entry's custom data; none without a store entry or custom data.
    static std::optional<DemonShopItemData> GetItemData(const StoreCatalogItem& item);
    DailyGroupRandomizer& GroupRandomizer() { return groups.Randomizer(); }

    // "SubtractVirtualCurrency" {Amount, CurrencyId}; the result is the signed change.
    void SpendCurrency(const std::string& currencyId, int spendAmount, CloudCallback onSuccess,
                       InGameData::ErrorCallback onError) const;
    // "AddVirtualCurrency" {Amount, CurrencyId}; the result is the signed change.
    void AddCurrency(const std::string& currencyId, int addAmount, CloudCallback onSuccess,
                     InGameData::ErrorCallback onError) const;
    // "AddAndSubtractVirtualCurrency" {Amount_add, Amount_subtract, CurrencyId_add,
    // CurrencyId_subtract}: both changes or neither.
    void AddAndSpendCurrency(const std::string& currencyIdSpend, const std::string& currencyIdAdd, int spendAmount,
                             int addAmount, CloudCallback onSuccess, InGameData::ErrorCallback onError) const;

private:
    void BuildGroups(int playerLevel, Utility::DateTime deviceNow, Utility::DateTime gameDate);
    void CallFunction(const char* functionName, nlohmann::json parameter, CloudCallback onSuccess,
                      InGameData::ErrorCallback onError) const;

    std::shared_ptr<PlayFabStore> store;
    Platform::IPlatformStore* iapManager = nullptr;
    StoreGroups groups;
    std::map<std::string, std::vector<StoreCatalogItem>> groupItems;
};

}  // namespace Economy
