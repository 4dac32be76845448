/*
 * Puts the game's view on top of a loaded PlayFabStore: entries sorted into groups, lookups that
 * fall back to the catalog, purchases and direct currency changes. Both constructors end in
 * BuildGroups, which has StoreGroups assign the ids and then copies the matching entries into a
 * list per group. Purchases pass through to the store, while the currency methods each shape a
 * parameter object and send it through CallFunction as a cloud script call. The store pointer must
 * not be null, as the constructors already read from it.
 */
#include "economy/store/UmbrakStore.h"

#include "economy/groups/DeviceClock.h"
#include "gameplay/clock/GameTurnManager.h"
#include "progression/PlayerManager.h"

namespace Economy {

UmbrakStore::UmbrakStore(std::shared_ptr<PlayFabStore> store, Gameplay::PlayerManager* playerManager,
                         Platform::IPlatformStore* iapManager)
    : store(std::move(store)), iapManager(iapManager) {
    // The level and both dates are read once, so the groups reflect the moment of construction.
    // Without a player manager the level counts as 0.
    BuildGroups(playerManager != nullptr ? playerManager->PlayerLevel() : 0, DeviceClock::Now(),
                Gameplay::GameTurnManager::CurrentDate());
}

UmbrakStore::UmbrakStore(std::shared_ptr<PlayFabStore> store, int playerLevel, Utility::DateTime deviceNow,
                         Utility::DateTime gameDate, Platform::IPlatformStore* iapManager)
    : store(std::move(store)), iapManager(iapManager) {
    // The grouping depends on the level and dates passed in, with no clock read here. BuildGroups
    // must use the member `store`, because the parameter of that name is empty after the move.
    BuildGroups(playerLevel, deviceNow, gameDate);
}

void UmbrakStore::BuildGroups(int playerLevel, Utility::DateTime deviceNow, Utility::DateTime gameDate) {
    // Points into the store's own entries without copying them. An item with no store entry
    // contributes a null, so the positions still match GetItems.
    std::vector<const InGameData::StoreItem*> entries;
    for (const StoreCatalogItem& item : store->GetItems())
        entries.push_back(item.storeItem ? &*item.storeItem : nullptr);
    groups = StoreGroups(entries, playerLevel, deviceNow, gameDate);
    for (const std::string& group : groups.GetGroups()) {
        // Indexing creates the list even when no id resolves, so each group found has an entry.
        // Ids the store does not hold are skipped.
        std::vector<StoreCatalogItem>& list = groupItems[group];
        for (const std::string& id : groups.GetItemsInGroup(group))
            if (const StoreCatalogItem* item = store->GetItem(id)) list.push_back(*item);
    }
}

// An item found only in the catalog can be shown but not bought: PurchaseItem with its id fails
// with "Item doesn't exist.". An id unknown to both gives an item with neither entry, so callers
// should check the optionals.
StoreCatalogItem UmbrakStore::GetItem(const std::string& itemId) const {
    if (const StoreCatalogItem* item = store->GetItem(itemId)) return *item;
    StoreCatalogItem catalogOnly;
    if (const InGameData::CatalogItem* catalogItem = store->GetCatalog().GetCatalogItem(itemId))
        catalogOnly.catalogItem = *catalogItem;
    return catalogOnly;
}

void UmbrakStore::PurchaseItem(const std::string& itemId, const std::string& currency,
                               InGameData::SuccessCallback<InGameData::PurchaseItemResult> onSuccess,
                               InGameData::ErrorCallback onError) const {
    store->Purchase(itemId, currency, std::move(onSuccess), std::move(onError));
}

const std::vector<StoreCatalogItem>& UmbrakStore::GetItemsInGroup(const std::string& groupName) {
    groups.GetItemsInGroup(groupName);  // an unknown group now exists there too
    // Indexing adds an empty list for an unknown name, which gives the returned reference
    // something to refer to and is why this method is not const.
    return groupItems[groupName];
}

std::optional<DemonShopItemData> UmbrakStore::GetItemData(const StoreCatalogItem& item) {
    return StoreGroups::GetItemData(item.storeItem ? &*item.storeItem : nullptr);
}

// The amount is sent as given, without a sign change or balance check; the function name alone
// makes it a subtraction.
void UmbrakStore::SpendCurrency(const std::string& currencyId, int spendAmount, CloudCallback onSuccess,
                                InGameData::ErrorCallback onError) const {
    CallFunction("SubtractVirtualCurrency", {{"Amount", spendAmount}, {"CurrencyId", currencyId}}, std::move(onSuccess),
                 std::move(onError));
}

void UmbrakStore::AddCurrency(const std::string& currencyId, int addAmount, CloudCallback onSuccess,
                              InGameData::ErrorCallback onError) const {
    CallFunction("AddVirtualCurrency", {{"Amount", addAmount}, {"CurrencyId", currencyId}}, std::move(onSuccess),
                 std::move(onError));
}

void UmbrakStore::AddAndSpendCurrency(const std::string& currencyIdSpend, const std::string& currencyIdAdd,
                                      int spendAmount, int addAmount, CloudCallback onSuccess,
                                      InGameData::ErrorCallback onError) const {
    // Both changes travel in one call and get one answer, so the caller has no half-finished pair
    // of requests to handle. The keys carry _add and _subtract suffixes, unlike the
    // single-currency calls: spending 10 RU for 500 GO sends Amount_subtract 10 and Amount_add
    // 500.
    CallFunction("AddAndSubtractVirtualCurrency",
                 {{"Amount_add", addAmount},
                  {"Amount_subtract", spendAmount},
                  {"CurrencyId_add", currencyIdAdd},
                  {"CurrencyId_subtract", currencyIdSpend}},
                 std::move(onSuccess), std::move(onError));
}

// The common exit of the three currency methods. Function and key names are plain strings that
// must match the backend script, so a misspelling is not caught at compile time.
void UmbrakStore::CallFunction(const char* functionName, nlohmann::json parameter, CloudCallback onSuccess,
                               InGameData::ErrorCallback onError) const {
    InGameData::ExecuteCloudScriptRequest request;
    request.FunctionName = functionName;
    request.FunctionParameter = std::move(parameter);
    store->Client().ExecuteCloudScript(request, std::move(onSuccess), std::move(onError));
}

}  // namespace Economy
