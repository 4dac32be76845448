// EconomyRecords: requests and results of the catalog, store, purchase and inventory operations,
// and of the validation of a Google Play receipt (which grants the real-money item it names).
//
// Plain values. Catalog CustomData is a string (JSON text); store-entry CustomData is JSON.
#pragma once

#include "data/backend/SharedRecords.h"

namespace InGameData {

struct CatalogItemBundleInfo {
    std::vector<std::string> BundledItems;
    std::vector<std::string> BundledResultTables;
    // Amounts are unsigned and keyed by currency code, so a bundle can add to a balance but cannot
    // express a deduction.
    std::map<std::string, uint32_t> BundledVirtualCurrencies;
};
UMBRAK_WIRE_RECORD(CatalogItemBundleInfo, BundledItems, BundledResultTables, BundledVirtualCurrencies)

struct CatalogItemConsumableInfo {
    // Unset and 0 are different states here; code that uses value_or(0) loses the difference
    // between no use count and a count of zero.
    std::optional<uint32_t> UsageCount;
    std::optional<uint32_t> UsagePeriod;
    std::string UsagePeriodGroup;
};
UMBRAK_WIRE_RECORD(CatalogItemConsumableInfo, UsageCount, UsagePeriod, UsagePeriodGroup)

struct CatalogItemContainerInfo {
    std::vector<std::string> ItemContents;
    std::string KeyItemId;
    std::vector<std::string> ResultTableContents;
    std::map<std::string, uint32_t> VirtualCurrencyContents;
};
UMBRAK_WIRE_RECORD(CatalogItemContainerInfo, ItemContents, KeyItemId, ResultTableContents, VirtualCurrencyContents)

struct CatalogItem {
    // Bundle, Consumable and Container are independent optionals: nothing in the type makes them
    // exclude each other, so test each one before reading it.
    std::optional<CatalogItemBundleInfo> Bundle;
    bool CanBecomeCharacter = false;
    std::string CatalogVersion;
    std::optional<CatalogItemConsumableInfo> Consumable;
    std::optional<CatalogItemContainerInfo> Container;
    // Test for an empty string before parsing, since empty text is not valid JSON.
    std::string CustomData;
    std::string Description;
    std::string DisplayName;
    int32_t InitialLimitedEditionCount = 0;
    bool IsLimitedEdition = false;
    bool IsStackable = false;
    bool IsTradable = false;
    std::string ItemClass;
    std::string ItemId;
    std::string ItemImageUrl;
    std::map<std::string, uint32_t> RealCurrencyPrices;
    std::vector<std::string> Tags;
    // Prices are unsigned, while PurchaseItemRequest::Price is signed. A price above 2147483647
    // would not survive the conversion, so check the range when copying one to the other.
    std::map<std::string, uint32_t> VirtualCurrencyPrices;
};
UMBRAK_WIRE_RECORD(CatalogItem, Bundle, CanBecomeCharacter, CatalogVersion, Consumable, Container, CustomData,
                   Description, DisplayName, InitialLimitedEditionCount, IsLimitedEdition, IsStackable, IsTradable,
                   ItemClass, ItemId, ItemImageUrl, RealCurrencyPrices, Tags, VirtualCurrencyPrices)

struct GetCatalogItemsRequest {
    std::string CatalogVersion;  // empty: the default catalog
};
UMBRAK_WIRE_RECORD(GetCatalogItemsRequest, CatalogVersion)

struct GetCatalogItemsResult {
    std::vector<CatalogItem> Catalog;
};
UMBRAK_WIRE_RECORD(GetCatalogItemsResult, Catalog)

struct StoreItem {
    nlohmann::json CustomData;
    // Comparing two of these optionals directly sorts an unset position before position 0. A sort
    // that wants unplaced entries last must handle the unset case itself.
    std::optional<uint32_t> DisplayPosition;
    // Links the entry to the CatalogItem with the same ItemId. The entry has no display name or
    // description of its own, so those texts come from the catalog.
    std::string ItemId;
    std::map<std::string, uint32_t> RealCurrencyPrices;
    std::map<std::string, uint32_t> VirtualCurrencyPrices;
};
UMBRAK_WIRE_RECORD(StoreItem, CustomData, DisplayPosition, ItemId, RealCurrencyPrices, VirtualCurrencyPrices)

struct StoreMarketingModel {
    std::string Description;
    std::string DisplayName;
    nlohmann::json Metadata;
};
UMBRAK_WIRE_RECORD(StoreMarketingModel, Description, DisplayName, Metadata)

struct GetStoreItemsRequest {
    std::string CatalogVersion;
    std::string StoreId;
};
UMBRAK_WIRE_RECORD(GetStoreItemsRequest, CatalogVersion, StoreId)

struct GetStoreItemsResult {
    std::string CatalogVersion;
    std::optional<StoreMarketingModel> MarketingData;
    std::string Source;
    std::vector<StoreItem> Store;
    std::string StoreId;
};
UMBRAK_WIRE_RECORD(GetStoreItemsResult, CatalogVersion, MarketingData, Source, Store, StoreId)

struct PurchaseItemRequest {
    std::string CatalogVersion;
    std::string CharacterId;
    std::string ItemId;
    // Read together with VirtualCurrency: 150 means nothing without the currency code it is
    // counted in, so set both from the same price entry.
    int32_t Price = 0;
    std::string StoreId;
    std::string VirtualCurrency;
};
UMBRAK_WIRE_RECORD(PurchaseItemRequest, CatalogVersion, CharacterId, ItemId, Price, StoreId, VirtualCurrency)

struct PurchaseItemResult {
    // A list, because one purchase can grant several instances, as a bundle does. Callers should
    // not assume exactly one element.
    std::vector<ItemInstance> Items;
};
UMBRAK_WIRE_RECORD(PurchaseItemResult, Items)

using GetUserInventoryRequest = EmptyRecord;

struct GetUserInventoryResult {
    std::vector<ItemInstance> Inventory;
    // Balances are signed but catalog and store prices are unsigned. In a direct comparison a
    // balance of -1 converts to 4294967295 and would seem to cover any price, so convert to a
    // wider signed type first.
    std::map<std::string, int32_t> VirtualCurrency;
    // A separate map from the balances, so look a currency up with find: operator[] would insert
    // an empty entry for a missing one.
    std::map<std::string, VirtualCurrencyRechargeTime> VirtualCurrencyRechargeTimes;
};
UMBRAK_WIRE_RECORD(GetUserInventoryResult, Inventory, VirtualCurrency, VirtualCurrencyRechargeTimes)

struct ValidateGooglePlayPurchaseRequest {
    std::string CatalogVersion;
    std::string CurrencyCode;                // ISO code the player paid in, for the record
    // For example, 4.99 in a currency with two decimals is 499, while 500 yen stays 500 because
    // the yen has no smaller unit.
    std::optional<uint32_t> PurchasePrice;   // in the currency's minor unit, for the record
    // Pass this text on byte for byte. Parsing it and writing it out again can change spacing or
    // key order, and Signature would then no longer match.
    std::string ReceiptJson;                 // the purchase data as the store signed it
    std::string Signature;                   // base64 signature of ReceiptJson
};
UMBRAK_WIRE_RECORD(ValidateGooglePlayPurchaseRequest, CatalogVersion, CurrencyCode, PurchasePrice, ReceiptJson,
                   Signature)

struct PurchaseReceiptFulfillment {
    std::vector<ItemInstance> FulfilledItems;
    std::string RecordedPriceSource;
    std::string RecordedTransactionCurrency;
    std::optional<uint32_t> RecordedTransactionTotal;
};
UMBRAK_WIRE_RECORD(PurchaseReceiptFulfillment, FulfilledItems, RecordedPriceSource, RecordedTransactionCurrency,
                   RecordedTransactionTotal)

struct ValidateGooglePlayPurchaseResult {
    // Granted items sit two levels down: go through each fulfillment and then its FulfilledItems
    // to collect them all.
    std::vector<PurchaseReceiptFulfillment> Fulfillments;
};
UMBRAK_WIRE_RECORD(ValidateGooglePlayPurchaseResult, Fulfillments)

}  // namespace InGameData
