// EconomyDocuments: the JSON forms of currencies, catalog items, store entries and drop tables —
// read from Admin requests and content files, written to storage documents and to the wire.
//
// Parsers take the array member of a request (`field` names it in error details) and return
// every problem of the whole array at once as one InvalidParams error. Writers emit the wire
// shape: members PlayFab marks required always, optional ones only when set. Pure functions;
// any thread.
#pragma once

#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "backend/core/Result.h"
#include "backend/core/economy/CatalogItemData.h"
#include "backend/core/economy/DropTableData.h"
#include "backend/core/economy/StoreData.h"
#include "backend/core/economy/VirtualCurrencyData.h"

namespace Backend::Economy {

// Members no parser reads: ignored in Admin requests (as PlayFab does), refused in content files,
// where they are misspellings.
enum class UnknownFields { Ignore, Refuse };

// `value` null (absent) reads as an empty list.
Result<std::vector<VirtualCurrencyData>> ParseVirtualCurrencies(const nlohmann::json& value, std::string_view field,
                                                                UnknownFields unknown = UnknownFields::Ignore);
Result<std::vector<CatalogItemData>> ParseCatalogItems(const nlohmann::json& value, std::string_view field,
                                                       UnknownFields unknown = UnknownFields::Ignore);
Result<std::vector<StoreItemData>> ParseStoreItems(const nlohmann::json& value, std::string_view field,
                                                   UnknownFields unknown = UnknownFields::Ignore);
// An object with DisplayName, Description (strings) and Metadata (any JSON); null: none.
Result<nlohmann::json> ParseMarketingData(const nlohmann::json& value, std::string_view field,
                                          UnknownFields unknown = UnknownFields::Ignore);
Result<std::vector<DropTableData>> ParseDropTables(const nlohmann::json& value, std::string_view field,
                                                   UnknownFields unknown = UnknownFields::Ignore);

nlohmann::json ToJson(const VirtualCurrencyData& currency);
// Without CatalogVersion (added by the caller that knows it).
nlohmann::json ToJson(const CatalogItemData& item);
nlohmann::json ToJson(const StoreItemData& entry);
// {"TableId", "Nodes": [...]} without CatalogVersion.
nlohmann::json ToJson(const DropTableData& table);

// Documents as storage keeps them (the JSON above as text). A document that does not parse is
// a damaged database: InternalServerError.
Result<CatalogItemData> CatalogItemFromDocument(std::string_view document);
Result<StoreItemData> StoreItemFromDocument(std::string_view document);
Result<DropTableData> DropTableFromDocument(std::string_view document);

}  // namespace Backend::Economy
