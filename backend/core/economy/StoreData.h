// StoreData: one store of a catalog version — its entries in display order and its marketing
// record.
//
// Plain value. An entry's prices, when it has any, replace the catalog item's in this store.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/core/economy/CatalogItemData.h"

namespace Backend::Economy {

struct StoreItemData {
    std::string ItemId;
    CurrencyAmounts VirtualCurrencyPrices;
    CurrencyAmounts RealCurrencyPrices;
    nlohmann::json CustomData;  // any JSON, passed through; null: none
    std::optional<uint32_t> DisplayPosition;
};

struct StoreData {
    std::string StoreId;
    std::string CatalogVersion;
    nlohmann::json MarketingData;  // {DisplayName, Description, Metadata}; null: none
    std::vector<StoreItemData> Items;
};

}  // namespace Backend::Economy
