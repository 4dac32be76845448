// PurchaseResults: what one purchase bought and granted, as the reward popup shows it — the item
// bought and the granted items worth showing (demon cards with their quantities, resources,
// chests).
//
// Plain value; main thread (the objects point at demon cards). `result` is the backend's
// purchase answer; none for a real-money purchase.
#pragma once

#include <optional>
#include <vector>

#include "data/backend/EconomyRecords.h"
#include "economy/store/StoreItemObject.h"

namespace Economy {

struct PurchaseResults {
    std::optional<InGameData::PurchaseItemResult> result;
    StoreItemObject parentItem;
    std::vector<StoreItemObject> bundledContents;
};

}  // namespace Economy
