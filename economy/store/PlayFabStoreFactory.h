// PlayFabStoreFactory: loads a backend store — the catalog first, then the store — and joins
// each store entry to its catalog item.
//
// Main thread; the client must outlive the factory and the stores it makes. Exactly one of the
// request's callbacks runs, later, on the main thread. Nothing is retried.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "data/backend/IBackendClient.h"
#include "economy/store/PlayFabStore.h"

namespace Economy {

class PlayFabStoreFactory {
public:
    struct RequestData {
        std::string StoreId;
        std::string CatalogId;  // empty: the title's primary catalog
        std::function<void(std::shared_ptr<PlayFabStore>)> SuccessCallback;
        InGameData::ErrorCallback ErrorCallback;
    };

    explicit PlayFabStoreFactory(InGameData::IBackendClient& client) : client(client) {}

    void LoadStore(RequestData request);

    // The join: store entries in store order keyed by id, each given the catalog item of its id.
    static std::vector<StoreCatalogItem> JoinItems(const InGameData::GetStoreItemsResult& store,
                                                   const std::vector<InGameData::CatalogItem>& catalog);

private:
    InGameData::IBackendClient& client;
};

}  // namespace Economy
