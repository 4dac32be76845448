/*
 * Fills the router with the operations of each family and adds cloud functions and import steps to
 * the registries inside services, so services must be assembled before the call.
 */
#include "backend/Families.h"

#include "backend/api/Operations.h"
#include "backend/api/economy/EconomyFamily.h"
#include "backend/core/BackendServices.h"
#include "backend/core/SessionCloudFunctions.h"
#include "backend/core/TitleContentSteps.h"

namespace Backend {

void RegisterFamilies(Api::Router& router, BackendServices& services) {
    // Accounts, sessions and data.
    Api::RegisterAccountOperations(router, services);
    Api::RegisterDataOperations(router, services);
    Api::RegisterStatisticOperations(router, services);
    Api::RegisterCloudScriptOperations(router, services);
    // This and the next call add to a registry in services, not to the router.
    RegisterSessionCloudFunctions(services.CloudFunctions);
    RegisterTitleImportSteps(services.Importer);
    // Currencies, catalog, stores, purchases, inventories, receipts.
    Economy::RegisterEconomyFamily(router, services);
}

}  // namespace Backend
