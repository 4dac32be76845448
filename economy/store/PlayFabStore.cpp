/*
 * Holds a store's joined entries behind an id index and turns a purchase into a backend request.
 * The constructor builds the index once, and both GetItem and Purchase look ids up through it.
 * Purchase fills in the item, store and price from the held entry, so the caller chooses only the
 * id and the currency.
 */
#include "economy/store/PlayFabStore.h"

namespace Economy {

PlayFabStore::PlayFabStore(InGameData::IBackendClient& client, std::string storeId,
                           std::vector<StoreCatalogItem> items, Catalog catalog)
    : client(client), storeId(std::move(storeId)), items(std::move(items)), catalog(std::move(catalog)) {
    // Reads `this->items` because the parameter of the same name has already been moved from. A
    // repeated id keeps its first position, as emplace does not overwrite.
    for (size_t i = 0; i < this->items.size(); ++i) index.emplace(this->items[i].ItemId(), i);
}

const StoreCatalogItem* PlayFabStore::GetItem(const std::string& itemId) const {
    const auto it = index.find(itemId);
    return it == index.end() ? nullptr : &items[it->second];
}

void PlayFabStore::Purchase(const std::string& itemId, const std::string& currency,
                            InGameData::SuccessCallback<InGameData::PurchaseItemResult> onSuccess,
                            InGameData::ErrorCallback onError) const {
    const StoreCatalogItem* item = GetItem(itemId);
    // An entry with catalog data alone is refused too, since the request is built from the store
    // entry. onError then runs before Purchase returns.
    if (item == nullptr || !item->storeItem) {
        InGameData::BackendError error;
        error.ErrorMessage = ItemDoesNotExist;
        error.ErrorName = "ItemNotFound";
        error.Error = 1047;
        if (onError) onError(error);
        return;
    }
    InGameData::PurchaseItemRequest request;
    request.ItemId = item->storeItem->ItemId;
    request.StoreId = storeId;
    request.VirtualCurrency = currency;
    if (item->catalogItem) request.CatalogVersion = item->catalogItem->CatalogVersion;
    const auto& prices = item->storeItem->VirtualCurrencyPrices;
    if (const auto price = prices.find(currency); price != prices.end())
        request.Price = static_cast<int32_t>(price->second);
    client.PurchaseItem(request, std::move(onSuccess), std::move(onError));
}

}  // namespace Economy
