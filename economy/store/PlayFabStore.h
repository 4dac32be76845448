// PlayFabStore: one backend store with its catalog — the entries in store order, each joined to
// its catalog item — and the purchase of an entry with one of its currencies.
//
// Built by PlayFabStoreFactory (or directly, from entries already joined); main thread. The
// backend client must outlive the store. Purchase answers like the client does (later, on the
// main thread), except for an id the store does not hold, which fails at once with
// "Item doesn't exist.".
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/backend/IBackendClient.h"
#include "economy/store/Catalog.h"
#include "economy/store/StoreCatalogItem.h"

namespace Economy {

class PlayFabStore {
public:
    static constexpr const char* ItemDoesNotExist = "Item doesn't exist.";

    PlayFabStore(InGameData::IBackendClient& client, std::string storeId, std::vector<StoreCatalogItem> items,
                 Catalog catalog);

    const std::string& StoreId() const { return storeId; }
    // Null when the id is not in the store.
    const StoreCatalogItem* GetItem(const std::string& itemId) const;
    // Every entry, in store order.
    const std::vector<StoreCatalogItem>& GetItems() const { return items; }
    const Catalog& GetCatalog() const { return catalog; }
    InGameData::IBackendClient& Client() const { return client; }

    // Buys the entry with `currency` at the store entry's price in it (0 when it has none, which
    // the backend refuses).
    void Purchase(const std::string& itemId, const std::string& currency,
                  InGameData::SuccessCallback<InGameData::PurchaseItemResult> onSuccess,
                  InGameData::ErrorCallback onError) const;

private:
    InGameData::IBackendClient& client;
    std::string storeId;
    std::vector<StoreCatalogItem> items;
    std::unordered_map<std::string, size_t> index;
    Catalog catalog;
};

}  // namespace Economy
