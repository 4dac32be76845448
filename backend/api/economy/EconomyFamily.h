// RegisterEconomyFamily: the economy's part of an assembled backend — its core services, its
// Client/Admin/Server operations, the currency cloud functions and the content-import step.
//
// Called once from RegisterFamilies while the backend is assembled. The services it creates are
// owned by the handlers, functions and steps it registers (so they live as long as the router,
// registry and importer); they use services.Settings.Economy.
//
//   Client:  GetCatalogItems, GetStoreItems, PurchaseItem, GetUserInventory,
//            ValidateGooglePlayPurchase
//   Admin:   AddVirtualCurrencyTypes, ListVirtualCurrencyTypes, RemoveVirtualCurrencyTypes,
//            SetCatalogItems, UpdateCatalogItems, GetCatalogItems, SetStoreItems,
//            UpdateStoreItems, GetStoreItems, UpdateRandomResultTables, GetRandomResultTables,
//            AddUserVirtualCurrency, SubtractUserVirtualCurrency, GetUserInventory
//   Server:  GetCatalogItems, GetStoreItems, GetRandomResultTables, AddUserVirtualCurrency,
//            SubtractUserVirtualCurrency, GetUserInventory
#pragma once

namespace Backend {
struct BackendServices;
namespace Api {
class Router;
}
}  // namespace Backend

namespace Backend::Economy {

void RegisterEconomyFamily(Api::Router& router, BackendServices& services);

}  // namespace Backend::Economy
