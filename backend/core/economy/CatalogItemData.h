// CatalogItemData: one item of a catalog version, with the members a grant reads typed.
//
// Plain value. Amount maps are keyed by currency code.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Backend::Economy {

using CurrencyAmounts = std::map<std::string, uint32_t>;

struct CatalogItemBundleData {
    std::vector<std::string> BundledItems;         // granted with the bundle, in order; repeats count
    std::vector<std::string> BundledResultTables;  // one draw per listed table
    CurrencyAmounts BundledVirtualCurrencies;
};

struct CatalogItemConsumableData {
    std::optional<uint32_t> UsageCount;   // uses per grant
    std::optional<uint32_t> UsagePeriod;  // seconds from the grant until the instance expires
    std::string UsagePeriodGroup;
};

struct CatalogItemContainerData {
    std::vector<std::string> ItemContents;
    std::string KeyItemId;
    std::vector<std::string> ResultTableContents;
    CurrencyAmounts VirtualCurrencyContents;
};

struct CatalogItemData {
    std::string ItemId;
    std::string ItemClass;
    std::string DisplayName;
    std::string Description;
    std::string CustomData;  // free text (usually JSON), kept as given
    std::string ItemImageUrl;
    std::vector<std::string> Tags;
    CurrencyAmounts VirtualCurrencyPrices;
    CurrencyAmounts RealCurrencyPrices;
    std::optional<CatalogItemBundleData> Bundle;
    std::optional<CatalogItemConsumableData> Consumable;
    std::optional<CatalogItemContainerData> Container;
    bool IsStackable = false;
    bool IsTradable = false;
    bool IsLimitedEdition = false;
    bool CanBecomeCharacter = false;
    int32_t InitialLimitedEditionCount = 0;
};

}  // namespace Backend::Economy
