// The wire forms of the economy's results: item instances, inventories, catalogs, stores and
// drop tables, in the shapes of PlayFab's Client/Admin results.
//
// Pure functions; any thread.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/core/economy/CatalogService.h"
#include "backend/core/economy/ItemGranter.h"
#include "backend/core/economy/ReceiptService.h"
#include "backend/core/economy/WalletService.h"

namespace Backend::Api {

// ItemInstance; `usesIncrementedBy` only for instances a call has just granted.
nlohmann::json ItemInstanceJson(const Storage::ItemInstanceRecord& instance,
                                const std::optional<int64_t>& usesIncrementedBy = std::nullopt);
nlohmann::json GrantedItemsJson(const std::vector<Economy::GrantedItem>& items);
// {Inventory, VirtualCurrency, VirtualCurrencyRechargeTimes}
nlohmann::json InventoryJson(const Economy::InventoryView& inventory);
// {Catalog: [CatalogItem with CatalogVersion]}
nlohmann::json CatalogJson(const Economy::CatalogView& catalog);
// {StoreId, CatalogVersion, Store, MarketingData?, Source}
nlohmann::json StoreJson(const Economy::StoreData& store);
// {Tables: {TableId: {TableId, CatalogVersion, Nodes}}}
nlohmann::json DropTablesJson(const Economy::DropTablesView& tables);
// {Fulfillments: [{FulfilledItems, RecordedPriceSource, RecordedTransactionCurrency, RecordedTransactionTotal}]}
nlohmann::json FulfillmentJson(const Economy::ReceiptFulfillment& fulfillment);
// ModifyUserVirtualCurrencyResult
nlohmann::json BalanceChangeJson(const std::string& playFabId, const Economy::BalanceChange& change);

}  // namespace Backend::Api
