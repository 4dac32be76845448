// The economy's content-import step: content/economy/ into the backend, through the same
// CatalogService calls the Admin API makes.
//
//   currencies.json        {"VirtualCurrencies": [...]}               AddVirtualCurrencyTypes
//   catalog.json           {"CatalogVersion", "Catalog": [...]}        SetCatalogItems (default)
//   stores/<StoreId>.json  {"StoreId", "CatalogVersion", "Store", "MarketingData"}  SetStoreItems
//   droptables.json        {"CatalogVersion", "Tables": [...]}         UpdateRandomResultTables
//
// In this order (stores and tables name catalog items). Missing files are skipped. Schedule
// dates in store documents (e.g. filter_dates in CustomData) are shifted like title data.
// Re-running replaces the catalog and stores and updates currencies and tables, so an import
// is idempotent. economy/statistics.json is imported by the statistics step. The step stages
// its writes (they run in the import's one transaction, where the catalog rules are checked);
// a check against the title then makes sure every gate's rewards are catalog items that a
// store sells and whose CustomData names the gate, which the server's claim rule relies on.
#pragma once

#include <memory>

namespace Backend {
class ContentImporter;
}

namespace Backend::Economy {

struct EconomyServices;

void RegisterEconomyImportSteps(ContentImporter& importer, std::shared_ptr<EconomyServices> economy);

}  // namespace Backend::Economy
