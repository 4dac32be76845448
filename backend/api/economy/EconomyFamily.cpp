/*
 * Builds one EconomyServices from the backend's database, clock and economy settings, then hands
 * that same instance to the router, the cloud functions and the importer, so all three work on
 * shared services rather than on copies of their own.
 */
#include "backend/api/economy/EconomyFamily.h"

#include <memory>

#include "backend/api/economy/EconomyOperations.h"
#include "backend/core/BackendServices.h"
#include "backend/core/BackendSettings.h"
#include "backend/core/economy/EconomyCloudFunctions.h"
#include "backend/core/economy/EconomyImport.h"
#include "backend/core/economy/EconomyServices.h"

namespace Backend::Economy {

void RegisterEconomyFamily(Api::Router& router, BackendServices& services) {
    auto economy = std::make_shared<EconomyServices>(services.Database, services.ServerClock, services.Settings.Economy);
    RegisterEconomyOperations(router, economy);
    RegisterEconomyCloudFunctions(services.CloudFunctions, economy);
    RegisterEconomyImportSteps(services.Importer, economy);
}

}  // namespace Backend::Economy
