/*
 * Fetches a catalog, then a store, and merges the two answers into one PlayFabStore. LoadStore
 * sends the store request from the catalog's success callback, and a failure of either request
 * goes to the caller's error callback. The callbacks share ownership of the request data, which
 * keeps it alive between the two answers. JoinItems does the merge without calling the backend.
 */
#include "economy/store/PlayFabStoreFactory.h"

#include <unordered_map>

namespace Economy {

std::vector<StoreCatalogItem> PlayFabStoreFactory::JoinItems(const InGameData::GetStoreItemsResult& store,
                                                             const std::vector<InGameData::CatalogItem>& catalog) {
    std::vector<StoreCatalogItem> items;
    std::unordered_map<std::string, size_t> index;
    for (const InGameData::StoreItem& entry : store.Store) {
        // A store listing one id twice keeps its first entry, as a map keyed by id would.
        if (!index.emplace(entry.ItemId, items.size()).second) continue;
        items.push_back(StoreCatalogItem{entry, std::nullopt});
    }
    // Catalog items outside the store are dropped, and the last of a repeated catalog id wins.
    // Store [a, b] with catalog [b, c] gives a without catalog data, then b with it.
    for (const InGameData::CatalogItem& item : catalog) {
        const auto it = index.find(item.ItemId);
        if (it != index.end()) items[it->second].catalogItem = item;
    }
    return items;
}

void PlayFabStoreFactory::LoadStore(RequestData request) {
    auto shared = std::make_shared<RequestData>(std::move(request));
    auto fail = [shared](const InGameData::BackendError& error) {
        if (shared->ErrorCallback) shared->ErrorCallback(error);
    };
    InGameData::GetCatalogItemsRequest catalogRequest;
    catalogRequest.CatalogVersion = shared->CatalogId;
    // The callbacks capture this pointer and not the factory, so a load in flight does not need
    // the factory to stay alive.
    InGameData::IBackendClient* backend = &client;
    client.GetCatalogItems(
        catalogRequest,
        [shared, fail, backend](const InGameData::GetCatalogItemsResult& catalog) {
            InGameData::GetStoreItemsRequest storeRequest;
            storeRequest.StoreId = shared->StoreId;
            storeRequest.CatalogVersion = shared->CatalogId;
            // The catalog is captured by value: the store's answer comes later, when the reference
            // passed to the outer callback may be gone.
            backend->GetStoreItems(
                storeRequest,
                [shared, backend, catalog](const InGameData::GetStoreItemsResult& store) {
                    auto loaded = std::make_shared<PlayFabStore>(*backend, store.StoreId.empty() ? shared->StoreId : store.StoreId, JoinItems(store, catalog.Catalog),
                                                                 Catalog(catalog.Catalog));
                    if (shared->SuccessCallback) shared->SuccessCallback(std::move(loaded));
                },
                fail);
        },
        fail);
}

}  // namespace Economy
