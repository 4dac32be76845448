// StoreCatalogItem: one item as the backend describes it — its entry in the store (prices and
// custom data there) and its catalog entry (class, texts, bundle). Either may be missing: an item
// looked up in the catalog only has no store entry; a store entry whose id the catalog lacks has
// no catalog entry.
//
// Plain value; any thread.
#pragma once

#include <optional>
#include <string>

#include "data/backend/EconomyRecords.h"

namespace Economy {

struct StoreCatalogItem {
    std::optional<InGameData::StoreItem> storeItem;
    std::optional<InGameData::CatalogItem> catalogItem;

    // The item id of whichever entry exists; empty when neither does.
    const std::string& ItemId() const {
        static const std::string none;
        if (storeItem) return storeItem->ItemId;
        if (catalogItem) return catalogItem->ItemId;
        return none;
    }
};

}  // namespace Economy
