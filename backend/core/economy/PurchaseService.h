// PurchaseService: buying a catalog item with a virtual currency (PurchaseItem).
//
// Checked in this order: the catalog version and item exist (CatalogNotConfigured,
// ItemNotFound), the store exists and sells the item (StoreNotFound, ItemNotFound), the item has
// a price in the currency — the store entry's prices when it has any, else the catalog's
// (WrongVirtualCurrency; "RM" is paid through the platform store, never here) — the price is the
// one the client expects (WrongPrice), the currency exists (InvalidVirtualCurrency) and the
// balance covers it (InsufficientFunds). A gate reward must also be due for a gate of the
// player's that has not paid it yet (GateRewardClaims; LimitedEditionItemUnavailable). The
// debit, the claim and every grant are one transaction, so concurrent purchases can never
// spend the same coin or claim the same gate twice. A price of 0 is a price.
// Thread-safe.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "backend/core/Result.h"
#include "backend/core/economy/ItemGranter.h"

namespace Backend {
class Clock;
namespace Storage {
class Database;
}
}  // namespace Backend

namespace Backend::Economy {

struct PurchaseRequest {
    std::string ItemId;
    std::string VirtualCurrency;
    int64_t Price = 0;
    std::string StoreId;         // empty: catalog prices
    std::string CatalogVersion;  // empty: the default catalog
};

class PurchaseService {
public:
    PurchaseService(Storage::Database& database, const Clock& clock);

    // The granted items, the bought item first.
    Result<std::vector<GrantedItem>> Purchase(std::string_view playFabId, const PurchaseRequest& request) const;

private:
    Storage::Database& database;
    const Clock& clock;
};

}  // namespace Backend::Economy
